// The main window as a target for files dropped from the file manager.
#include <QDropEvent>
#include <QMimeData>
#include <optional>
#include <string>
#include <string_view>

#include "main/tform1.h"
#include "platform/tapplication.h"
#include "core/files/drop_path.h"

namespace glintra {

namespace {

const QString& UriListFormat() {
    static const QString format = QStringLiteral("text/uri-list");
    return format;
}

// Accepts a drag that carries file URIs, as a copy: accepting a move would let
// the file manager delete the file once it is dropped. A drag that can only be
// moved is refused.
bool AcceptAsCopy(QDropEvent* e) {
    const QMimeData* data = e->mimeData();
    if (!data || !data->hasFormat(UriListFormat())) return false;
    if (e->possibleActions() & Qt::CopyAction) {
        e->setDropAction(Qt::CopyAction);
    } else if (e->possibleActions() & Qt::LinkAction) {
        e->setDropAction(Qt::LinkAction);
    } else {
        return false;
    }
    e->accept();
    return true;
}

}  // namespace

void TForm1::RegisterDropTarget() {
    if (acceptsDrops_) return;
    acceptsDrops_ = true;
    // No widget inside the window takes drops, so a drop anywhere on it (the
    // view, the toolbar, the status line) comes to the window itself.
    setAcceptDrops(true);
}

void TForm1::dragEnterEvent(QDragEnterEvent* e) {
    if (!acceptsDrops_ || !AcceptAsCopy(e)) e->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* e) {
    if (!acceptsDrops_ || !AcceptAsCopy(e)) e->ignore();
}

void TForm1::dropEvent(QDropEvent* e) {
    if (!acceptsDrops_ || !AcceptAsCopy(e)) {
        e->ignore();
        return;
    }
    WMDropFiles(e);
}

void TForm1::WMDropFiles(QDropEvent* e) {
    // The raw bytes of the list, not a decoded QString or QUrl: a name that is
    // not valid UTF-8 must reach OpenFile unchanged. Only the first item is read.
    const QByteArray list = e->mimeData()->data(UriListFormat());
    std::optional<std::string> path =
        FirstDroppedPath(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
    if (!path || !DropQualifies(*path)) return;
    // Opened once the drop is over, so the file manager is not held waiting for
    // the end of the drop while a notice or the error box is up or a folder is
    // scanned. An error reaches the error box here, before it could unwind
    // through Qt's own code.
    QMetaObject::invokeMethod(
        this,
        [this, dropped = std::move(*path)] { TApplication::Instance()->Guard([&] { OpenFile(dropped); }); },
        Qt::QueuedConnection);
}

}  // namespace glintra

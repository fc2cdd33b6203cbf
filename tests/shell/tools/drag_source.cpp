// A stand-in for a file manager in the end-to-end drop test: a small window in
// the top left corner of the screen whose mouse press starts a drag of the
// given files, offered as copy or move (move preferred, as a file manager does
// within one disk). Prints the action the target chose ("copy", "move", "link",
// "ignore") when the drag is over, and stays a few seconds to serve the data.
//
// Usage: glintra_drag_source ITEM...   where an ITEM containing "://" is sent as
// a URI and any other ITEM is an absolute path, sent percent-encoded.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/files/drop_path.h"

namespace {

// Serves the list's bytes as they are (QMimeData::setData would parse them
// into QUrls and lose bytes that are not UTF-8).
class RawUriList : public QMimeData {
public:
    explicit RawUriList(QByteArray bytes) : bytes_(std::move(bytes)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& format) const override { return format == QLatin1String("text/uri-list"); }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        return hasFormat(format) ? QVariant(bytes_) : QVariant();
    }

private:
    QByteArray bytes_;
};

class Source : public QWidget {
public:
    explicit Source(QByteArray list) : list_(std::move(list)) {
        setWindowTitle(QStringLiteral("glintra drag source"));
        setGeometry(0, 0, 120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkBlue); }

    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        drag->setMimeData(new RawUriList(list_));
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        const char* name = action == Qt::CopyAction ? "copy"
            : action == Qt::MoveAction              ? "move"
            : action == Qt::LinkAction              ? "link"
                                                    : "ignore";
        std::printf("%s\n", name);
        std::fflush(stdout);
        // The target fetches the data after the drop: stay until it has had
        // time to, or until the test ends this program.
        QTimer::singleShot(10000, qApp, &QApplication::quit);
    }

private:
    QByteArray list_;
};

}  // namespace

int main(int argc, char** argv) {
    QByteArray list;
    for (int i = 1; i < argc; ++i) {
        const std::string item = argv[i];
        const std::string uri = item.find("://") != std::string::npos ? item : glintra::FileUriFromPath(item);
        list += QByteArray::fromStdString(uri) + "\r\n";
    }
    QApplication app(argc, argv);
    Source source(list);
    source.show();
    return app.exec();
}

#include "platform/message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <algorithm>
#include <QPointer>
#include <QScreen>

#include "platform/chooser_placement.h"

namespace glintra {

namespace {

// Room left on the screen for the window manager's frame around a box.
const QSize kFrameAllowance(16, 64);
// Height of a box beside its text: margins and the row of buttons.
constexpr int kButtonsAllowance = 120;
// More characters than a box on the largest screen can show.
constexpr qsizetype kMostCharacters = 20000;

// `text` with a zero-width space after every 32nd character of a run without
// blanks: Qt wraps a plain text only at blanks, and a run wider than the box
// would be cut off at its right edge.
QString BreakableRuns(const QString& text) {
    constexpr int kRun = 32;
    QString out;
    out.reserve(text.size() + text.size() / kRun);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kRun && !c.isHighSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

// `text` with its middle replaced by "…" so that `keep` characters remain;
// never splits a surrogate pair.
QString ElidedInTheMiddle(const QString& text, qsizetype keep) {
    qsizetype head = keep / 2;
    qsizetype tail = keep - head;
    if (head > 0 && text.at(head - 1).isHighSurrogate()) --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate()) --tail;
    return BreakableRuns(text.left(head) + QChar(0x2026) + text.right(tail));
}

}  // namespace

TMessageBox::TMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                         QWidget* parent)
    : QMessageBox(icon, caption, QString(), buttons, parent), fullText_(text) {
    setTextFormat(Qt::PlainText);
    // A text far beyond what any screen holds is cut before the box first
    // measures it (FitToScreen cuts it to its final length).
    setText(fullText_.size() > kMostCharacters ? ElidedInTheMiddle(fullText_, kMostCharacters) : fullText_);
}

void TMessageBox::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);  // sizes the box to its text and places it
    const QSize before = size();
    FitToScreen();
    if (size() != before) adjustPosition(parentWidget());
}

void TMessageBox::FitToScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize room = screen->availableGeometry().size() - kFrameAllowance;
    // Qt makes the box of a long text as wide as a small screen, a little more
    // with its margins: such a box is made as wide as the room and as tall as
    // its text then needs.
    const auto narrow = [&] {
        if (width() <= room.width() || !layout()) return;
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room.width())
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(room.width(), height);
    };
    narrow();
    if (height() <= room.height()) return;
    // The box is made as wide as its caption: a long one is cut too.
    const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    setWindowTitle(titleMetrics.elidedText(windowTitle(), Qt::ElideMiddle, room.width() / 2));
    // A middle cut that fills about three quarters of the room, shorter
    // while the box is still too tall. (How tall a box grows is not even
    // monotonic in its length: Qt wraps a long word anywhere only once the
    // word is wider than the box may be, so no search by halves.)
    const QFontMetrics metrics(font());
    const qsizetype perLine = room.width() / std::max(1, metrics.averageCharWidth());
    const qsizetype lines = std::max(1, (room.height() - kButtonsAllowance) / std::max(1, metrics.lineSpacing()));
    const auto fits = [&](qsizetype keep) {
        setText(ElidedInTheMiddle(fullText_, keep));
        narrow();
        return height() <= room.height();
    };
    qsizetype keep = std::min(fullText_.size(), perLine * lines * 3 / 4);
    while (keep > 0 && !fits(keep)) keep = keep * 3 / 4;
    if (keep == 0) fits(0);
}

}  // namespace glintra

// What a screen reader sees of the text view: a read-only multi-line text
// whose offsets are character offsets of the text, so that every request costs only
// the characters it asks for, however large the text.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QtMath>
#include <mutex>

#include "core/text/words.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

// The accessible value is a preview; the whole text is read through the text
// interface in pieces.
constexpr std::size_t kValuePreviewChars = 64 * 1024;

// The most characters one request of the text interface gives or looks at: a
// request for the whole of a huge text (or of a huge line or word) gets its
// first this many characters, so that no request costs more than a few MiB
// and the screen reader's bus keeps the program connected. The boundaries
// reported stay the true ones, so that reading on moves past them.
constexpr std::size_t kMaxRequestChars = 1u << 20;

// Requests come from the accessibility bus, outside the application's guard:
// one that fails (no memory) gives an empty answer, never an error.
template <typename F>
QString Answer(F&& step) {
    try {
        return step();
    } catch (...) {
        return {};
    }
}

class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Answer([&] { return Memo()->TextOfRange(0, kValuePreviewChars); });
        // What a screen reader announces for the view (Russian, like every text of the window).
        if (t == QAccessible::Name && Memo()->accessibleName().isEmpty()) return TMemo::tr("Текст файла");
        return QAccessibleWidget::text(t);
    }

    // selection
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Memo()->HasSelection()) return;
        *start = Offset(std::min(Memo()->AnchorPos(), Memo()->CaretPos()));
        *end = Offset(std::max(Memo()->AnchorPos(), Memo()->CaretPos()));
    }
    int selectionCount() const override { return Memo()->HasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Memo()->SetSelection(Memo()->CaretPos(), Memo()->CaretPos());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        Memo()->SetSelection(Pos(start), Pos(end));
    }

    // cursor
    int cursorPosition() const override { return Offset(Memo()->CaretPos()); }
    void setCursorPosition(int position) override { Memo()->SetSelection(Pos(position), Pos(position)); }

    // text
    QString text(int start, int end) const override {
        const auto from = static_cast<std::size_t>(std::max(0, start));
        const auto to = std::min(static_cast<std::size_t>(std::max(0, end)), from + kMaxRequestChars);
        return Answer([&] { return Memo()->TextOfRange(from, to); });
    }
    int characterCount() const override { return static_cast<int>(Memo()->Text().CharCount()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!SafeBoundary(offset, type, start, end)) return {};
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!SafeBoundary(offset, type, start, end)) return {};
        if (*start <= 0) {
            *start = *end = 0;
            return {};
        }
        if (!SafeBoundary(*start - 1, type, start, end)) return {};
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!SafeBoundary(offset, type, start, end)) return {};
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        if (!SafeBoundary(*end, type, start, end)) return {};
        return text(*start, *end);
    }

    // geometry
    QRect characterRect(int offset) const override {
        const TMemo* memo = Memo();
        const QPoint at = memo->PointOf(Pos(offset));
        const QPoint global = memo->viewport()->mapToGlobal(at);
        const qreal dpr = memo->viewport()->devicePixelRatioF();
        return QRect(global, QSize(qCeil(memo->CellWidth() / dpr), qCeil(memo->CellHeight() / dpr)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const TMemo* memo = Memo();
        const QPoint local = memo->viewport()->mapFromGlobal(point);
        if (!memo->viewport()->rect().contains(local)) return -1;
        return Offset(memo->PosAt(local));
    }
    void scrollToSubstring(int start, int) override { Memo()->ScrollToPos(Pos(start)); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }

private:
    TMemo* Memo() const { return static_cast<TMemo*>(widget()); }
    int Offset(TextPos pos) const { return static_cast<int>(Memo()->OffsetOf(pos)); }
    TextPos Pos(int offset) const { return Memo()->PosOfOffset(static_cast<std::size_t>(std::max(0, offset))); }

    bool SafeBoundary(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        try {
            Boundary(offset, type, start, end);
            return true;
        } catch (...) {
            *start = *end = std::clamp(offset, 0, characterCount());
            return false;
        }
    }

    // The piece of `type` around `offset`: a character, a run of blanks or non-blanks
    // within a line, or a line with its break. A word is looked for among the
    // kMaxRequestChars characters either side of the offset only.
    void Boundary(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const TextBuffer& text = Memo()->Text();
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        switch (type) {
        case QAccessible::CharBoundary:
            *start = offset;
            *end = std::min(count, offset + 1);
            return;
        case QAccessible::NoBoundary:
            *start = 0;
            *end = count;
            return;
        case QAccessible::WordBoundary: {
            const std::size_t line = text.LineOfOffset(static_cast<std::size_t>(offset));
            const std::size_t lineStart = text.LineStart(line);
            const std::size_t lineLength = text.LineLength(line);
            const std::size_t at = static_cast<std::size_t>(offset) - lineStart;
            if (at >= lineLength) {  // the line break itself
                *start = static_cast<int>(lineStart + lineLength);
                *end = line + 1 < text.LineCount() ? static_cast<int>(text.LineStart(line + 1)) : count;
                if (*start == *end) *end = std::min(count, *end + 1);
                return;
            }
            // A window of the line around the offset, not the whole line.
            const std::size_t windowStart = at > kMaxRequestChars ? at - kMaxRequestChars : 0;
            const std::size_t windowEnd = std::min(lineLength, at + kMaxRequestChars);
            const QString chars = Memo()->TextOfRange(lineStart + windowStart, lineStart + windowEnd);
            const TextSpan run = RunAt(
                std::u16string_view(QStringView(chars).utf16(), static_cast<std::size_t>(chars.size())), at - windowStart);
            *start = static_cast<int>(lineStart + windowStart + run.begin);
            *end = static_cast<int>(lineStart + windowStart + run.end);
            return;
        }
        default: {  // line, sentence, paragraph: a line of the view
            const std::size_t line = text.LineOfOffset(static_cast<std::size_t>(offset));
            *start = static_cast<int>(text.LineStart(line));
            *end = line + 1 < text.LineCount() ? static_cast<int>(text.LineStart(line + 1)) : count;
            return;
        }
        }
    }
};

QAccessibleInterface* MemoFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("glintra::TMemo") && object && object->isWidgetType())
        return new MemoAccessible(static_cast<TMemo*>(object));
    return nullptr;
}

}  // namespace

void InstallMemoAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(MemoFactory); });
}

}  // namespace glintra

/*
 * Shows a text in a scrolling view with a caret, a selection, copying, clickable addresses and
 * optional wrapping; the keys handled here move or copy and do not edit. The document holds the
 * text, the layout turns its lines into columns, the wrap index maps rows to pieces of lines, and
 * the metrics give the cell size in device pixels. New text goes through ShowText, which resets
 * the cursor and cuts the rows again. Mouse input becomes a position in PosAt, keys become cursor
 * moves, and both end in CaretMoved, which scrolls, repaints and tells assistive programs. Row
 * numbers hold only until the next Rewrap, so places are carried across it as line and column.
 */
#include "platform/tmemo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "core/text/codepages.h"
#include "core/text/file_loader.h"
#include "platform/clipboard_text.h"
#include "platform/decoded_text.h"
#include "platform/qt_font.h"

namespace glintra {

void InstallMemoAccessibility();  // tmemo_accessible.cpp

namespace {

// The caret blinks at half the desktop's flash time, or this often without one.
constexpr int kDefaultBlinkMs = 500;
// How often a selection dragged past the view's edge grows by a step.
constexpr int kDragStepMs = 50;

// The int a scroll bar takes for a row or a count of rows.
int ScrollValue(std::uint64_t rows) { return static_cast<int>(std::min<std::uint64_t>(rows, INT_MAX)); }

}  // namespace

// The view's rows as the cursor sees them.
class TMemo::Rows final : public CursorText {
public:
    explicit Rows(const TMemo& memo) : memo_(memo) {}
    std::size_t LineCount() const override { return memo_.Text().LineCount(); }
    std::size_t LineLength(std::size_t line) const override { return memo_.Text().LineLength(line); }
    std::u16string_view LineChars(std::size_t line, std::size_t from, std::size_t to) const override {
        return memo_.CharsOf(line, from, to);
    }
    std::uint64_t RowCount() const override { return memo_.RowCount(); }
    std::uint64_t RowOf(TextPos pos) const override { return memo_.RowOfPos(pos); }
    // The x is in device pixels from the unscrolled left edge, so scrolling sideways does not
    // change it. The column is held inside the row before it is measured: with the row's left at
    // 16, a unit of 8 and column 5 the result is 16 + 5 * 8 = 56.
    std::int64_t XOf(TextPos pos) const override {
        const RowSpan span = memo_.SpanOfRow(memo_.RowOfPos(pos));
        const std::size_t col = std::clamp(pos.col, span.begin, span.end);
        return memo_.RowLeft(span) + static_cast<std::int64_t>(memo_.RowAt(span, col).ColumnOf(col)) * memo_.metrics_->UnitWidth();
    }
    // The reverse of XOf. The column stays fractional, so that the nearer of two character
    // boundaries can be chosen: x 60 in a row starting at 16 with a unit of 8 asks for column 5.5.
    TextPos PosAtX(std::uint64_t row, std::int64_t x) const override {
        const RowSpan span = memo_.SpanOfRow(row);
        const double column = static_cast<double>(x - memo_.RowLeft(span)) / memo_.metrics_->UnitWidth();
        return TextPos{span.line, memo_.ClampToRow(span, memo_.NearestInRow(span, column))};
    }
    TextPos RowStart(std::uint64_t row) const override {
        const RowSpan span = memo_.SpanOfRow(row);
        return TextPos{span.line, span.begin};
    }
    TextPos RowEnd(std::uint64_t row) const override {
        const RowSpan span = memo_.SpanOfRow(row);
        return TextPos{span.line, memo_.ClampToRow(span, span.end)};
    }

private:
    const TMemo& memo_;
};

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallMemoAccessibility();
    setObjectName(QStringLiteral("Memo1"));
    // A single border drawn as a sunken edge.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(1);
    // A vertical scroll bar only: sideways the view follows the caret.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before a paint, so painting has to cover every pixel of the
    // area it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The font has to be set first: FontTable() picks the code page from its charset, and
    // UpdateMetrics() builds from it the cells that the measuring methods read.
    font_ = DesignViewFont();
    document_.SetFontPage(FontTable());
    UpdateMetrics();

    const int flash = QApplication::cursorFlashTime();
    // The flash time covers one full cycle, shown and hidden, so the caret toggles at half of it:
    // 1000 ms gives a toggle every 500 ms.
    blink_.setInterval(flash > 0 ? flash / 2 : kDefaultBlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        UpdateCaret();
    });
    dragTimer_.setInterval(kDragStepMs);
    connect(&dragTimer_, &QTimer::timeout, this, &TMemo::DragStep);
    // The pointer shows a hand over an address.
    viewport()->setMouseTracking(true);
    // One wait per click: starting the timer again replaces the wait under way, and the address is
    // read from pendingLink_ only when the time is up.
    linkTimer_.setSingleShot(true);
    connect(&linkTimer_, &QTimer::timeout, this, [this] { OpenLink(pendingLink_); });
    // The wrap index reads characters through this whenever it needs them to find a piece. The
    // view it returns lasts only until the next CharsOf call.
    rowChars_ = [this](std::size_t line, std::size_t from, std::size_t to) { return CharsOf(line, from, to); };
}

TMemo::~TMemo() = default;

void TMemo::LoadFromFile(const std::string& path) {
    // Opening first: a file that cannot be opened leaves the view untouched.
    TextFile file = TextFile::Open(path);
    // Painting is held back until the text, the rows and the scroll bar agree again. The guard
    // below restores the earlier setting on every way out, a throw included, so a caller that had
    // updates switched off keeps them off.
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    struct Resume {
        TMemo* memo;
        bool enabled;
        ~Resume() {
            memo->setUpdatesEnabled(enabled);
            memo->viewport()->update();
        }
    } resume{this, wasEnabled};
    ShowText(document_.Read(file, path));
}

void TMemo::ChooseEncoding(EncodingChoice encoding) {
    // The choice is taken only once the text has been read through it: a
    // switch that fails leaves it as it was.
    if (document_.Path().empty()) {
        // With no file behind the text there is nothing to read again, so the choice is only
        // stored.
        document_.SetEncoding(encoding);
        return;
    }
    const std::size_t first = FirstVisibleLine();
    // A value means that the document could decode again by itself, and it tells whether the
    // characters differ. An empty result means that the file has to be read again from its path.
    if (const std::optional<bool> changed = document_.Redecode(encoding)) {
        ShowText(*changed);
        viewport()->update();
    } else {
        const EncodingChoice before = document_.Encoding();
        // LoadFromFile takes no encoding, so the new choice has to be in the document before it
        // runs. On failure the catch puts the old one back and passes the error on.
        document_.SetEncoding(encoding);
        try {
            const std::string path = document_.Path();
            LoadFromFile(path);
        } catch (...) {
            document_.SetEncoding(before);
            throw;
        }
    }
    if (first < Text().LineCount() && first != FirstVisibleLine()) {
        verticalScrollBar()->setValue(ScrollValue(first));
        if (CaretPos() == TextPos{} && AnchorPos() == TextPos{}) MoveCaret(TextPos{first, 0}, false);
    }
}

void TMemo::SetText(TextBuffer text) { ShowText(document_.Replace(std::move(text))); }

// The common end of loading, decoding again and replacing the text. The cell check comes before
// the early return because the same characters may still ask for other letter spacing or another
// aspect.
void TMemo::ShowText(bool changed) {
    // The DOS screen face takes the cells the art shown asks for.
    if (metrics_->Dos() && (metrics_->LetterSpacing() != document_.LetterSpacing() || metrics_->LegacyAspect() != document_.LegacyAspect())) {
        UpdateMetrics();
        viewport()->update();
    }
    // The same characters: caret, selection and scroll stay.
    if (!changed) return;
    paintFailureReported_ = false;
    // The old positions may lie past the end of the new text, so the cursor is reset before
    // anything measures with it. The scroll bar is set after Rewrap, which gives it its new range.
    cursor_.Reset();
    scrollX_ = 0;
    Rewrap();
    verticalScrollBar()->setValue(0);
    NotifyCaret();
    viewport()->update();
}

void TMemo::SetLongLineChars(std::size_t characters) {
    layout_.SetLongLineChars(characters);
    viewport()->update();
}

void TMemo::SetColor(TColor color) {
    color_ = color;
    viewport()->update();
}

// The order matters: the page decides which characters a single-byte text has, the metrics decide
// how wide they are, and Rewrap divides the view by the new cell width. The caret and selection
// survive because they are lines and columns, not pixels.
void TMemo::SetFont(const TFont& font) {
    font_.Assign(font);
    document_.SetFontPage(FontTable());  // a single-byte text reads through the font's page
    paintFailureReported_ = false;
    UpdateMetrics();
    Rewrap();
    // A goal kept for moves between rows was found with the old cell widths, so the next such move
    // has to start from the caret itself.
    cursor_.ForgetGoal();
    EnsureCaretVisible();
    viewport()->update();
}

void TMemo::UpdateMetrics() { MakeMetrics(viewport()->devicePixelRatioF()); }

// Runs on each screen event and each showing, and returns at once when the scale is the same. The
// text stays as it is, so FitToWidth is enough: it cuts the rows again only when another number of
// columns fits.
void TMemo::ScaleChanged() {
    if (viewport()->devicePixelRatioF() == metrics_->Scale()) return;
    UpdateMetrics();
    FitToWidth();
    viewport()->update();
}

bool TMemo::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    // Sent to every widget of a window that moved to another screen (and, from
    // Qt 6.6, when a screen's scale changes).
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    )
        ScaleChanged();
    return handled;
}

void TMemo::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Made before the window had a screen: the first showing places it on one.
    ScaleChanged();
}

void TMemo::MakeMetrics(qreal scale) {
    // The metrics are replaced as a whole and never changed in place, so whoever still holds the
    // old object keeps a consistent set of sizes.
    metrics_ = std::make_shared<const CellMetrics>(font_, scale, document_.LetterSpacing(), document_.LegacyAspect());
    layout_.SetWidths(metrics_->Widths());  // the lines laid out with the old widths go
}

const CodePageTable& TMemo::FontTable() const { return CodePageForCharset(font_.Charset()); }

void TMemo::UpdateScrollBars() {
    const std::uint64_t rows = Geometry().FullRows();
    const std::uint64_t lines = RowCount();
    // The last value puts the last row at the bottom of the view: 100 rows with 30 fully visible
    // give a range of 0 to 70. The counts are unsigned, so they are compared before the
    // subtraction.
    verticalScrollBar()->setRange(0, ScrollValue(lines > rows ? lines - rows : 0));
    verticalScrollBar()->setPageStep(ScrollValue(rows));
    verticalScrollBar()->setSingleStep(1);
}

// Everything in the result is in device pixels, while Qt gives the viewport in logical ones: a
// width of 801 at a scale of 1.25 becomes 1001. It is built anew on each call, so it follows the
// scroll position and the metrics of the moment.
MemoGeometry TMemo::Geometry() const {
    MemoGeometry g;
    g.cellWidth = metrics_->UnitWidth();
    g.cellHeight = metrics_->CellHeight();
    g.viewWidth = qRound(viewport()->width() * metrics_->Scale());
    g.viewHeight = qRound(viewport()->height() * metrics_->Scale());
    g.scrollX = scrollX_;
    // This field takes a row, not a line of the text; the two differ as soon as a line wraps.
    g.firstLine = static_cast<std::size_t>(FirstVisibleRow());
    if (CentresAsWhole()) g.blockWidth = TextBlockWidth(Text().LongestLine(), metrics_->CellWidth());
    return g;
}

std::uint64_t TMemo::FirstVisibleRow() const { return static_cast<std::uint64_t>(std::max(0, verticalScrollBar()->value())); }

std::size_t TMemo::FirstVisibleLine() const { return SpanOfRow(FirstVisibleRow()).line; }

// ---- rows ----------------------------------------------------------------

std::uint64_t TMemo::RowCount() const { return Wraps() ? wrap_.RowCount() : Text().LineCount(); }

// A row past the end gives the last one, so callers may pass a stale scroll position; there has to
// be at least one row. Without wrapping a row is a whole line, with end and next both at its
// length.
TMemo::RowSpan TMemo::SpanOfRow(std::uint64_t row) const {
    if (!Wraps()) {
        const auto line = static_cast<std::size_t>(std::min<std::uint64_t>(row, Text().LineCount() - 1));
        const std::size_t size = Text().LineLength(line);
        return RowSpan{line, 0, size, size};
    }
    const auto [line, k] = wrap_.LineOfRow(std::min<std::uint64_t>(row, wrap_.RowCount() - 1));
    const WrapPiece piece = wrap_.Piece(rowChars_, Text().LineLength(line), line, k);
    // end is where the row's text stops and next is where the following piece starts. A cut at a
    // blank leaves the two apart, as in end 78 and next 79; equal values inside a line mean a cut
    // without a blank, which ClampToRow looks for.
    return RowSpan{line, piece.begin, piece.end, piece.next};
}

std::uint64_t TMemo::RowOfPos(TextPos pos) const {
    if (!Wraps()) return pos.line;
    // The first row of the line plus the index of the piece holding the column: a line starting at
    // row 40 with the column in its third piece gives 40 + 2 = 42.
    return wrap_.FirstRowOf(pos.line) + wrap_.PieceOfColumn(rowChars_, Text().LineLength(pos.line), pos.line, pos.col);
}

// The view returned points into the window kept in charsHeld_, so it is valid only until the next
// call or until Rewrap lets the window go. It may be shorter than asked: with a window of 1000 to
// 1400, a request for 1380 to 1450 gives the 20 characters from 1380.
std::u16string_view TMemo::CharsOf(std::size_t line, std::size_t from, std::size_t to) const {
    charsHeld_ = layout_.Window(line, from, to);
    const LineWindow& w = *charsHeld_;
    from = std::clamp(from, w.begin, w.end);
    return w.Chars().substr(from - w.begin, std::clamp(to, from, w.end) - from);
}

// The result shares ownership of the piece or window, which keeps its columns and characters
// alive. Offsets in it count from its first, not from the line's start. With wrapping on the whole
// piece is given, and col and to play no part.
RowLayout TMemo::RowAt(const RowSpan& span, std::size_t col, std::size_t to) const {
    if (Wraps()) {
        std::shared_ptr<const TextLayout::Piece> piece = layout_.PieceOf(span.line, span.begin, span.end);
        // Taken before the return below moves the pointer away: braced values are evaluated from
        // left to right, so piece would already be empty when the later ones were read.
        const LineColumns* columns = &piece->columns;
        const std::u16string_view chars = piece->chars;
        return RowLayout{std::move(piece), columns, chars, span.begin};
    }
    // A to that lies before col is raised to col, so the window is asked for around col alone.
    std::shared_ptr<const LineWindow> window = layout_.Window(span.line, col, std::max(col, to));
    const LineColumns* columns = &window->columns;
    const std::u16string_view chars = window->Chars();
    // The colours have to start at the same character as the window, so both use this offset.
    const std::size_t first = window->begin;
    return RowLayout{std::move(window), columns, chars, first, document_.ColoursOf(span.line, first)};
}

// For callers that know a place on the screen but not yet the character there. A wrapped row is
// held whole, so any character of it leads to the right piece; an unwrapped line may be held in
// part and is searched by column.
RowLayout TMemo::RowAtColumn(const RowSpan& span, std::size_t column) const {
    if (Wraps()) return RowAt(span, span.begin);
    std::shared_ptr<const LineWindow> window = layout_.WindowAtColumn(span.line, column);
    const LineColumns* columns = &window->columns;
    const std::u16string_view chars = window->Chars();
    const std::size_t first = window->begin;
    return RowLayout{std::move(window), columns, chars, first, document_.ColoursOf(span.line, first)};
}

std::size_t TMemo::RowWidth(const RowSpan& span) const {
    if (Wraps()) return layout_.PieceOf(span.line, span.begin, span.end)->columns.Columns();
    return layout_.LineWidth(span.line);
}

std::size_t TMemo::NearestInRow(const RowSpan& span, double column) const {
    // A point left of the row gives a negative column, which must not be converted to an unsigned
    // number; the window at column 0 serves instead. The boundary found counts from the window, so
    // first is added: 80 and 5 give 85.
    const RowLayout layout = RowAtColumn(span, column > 0 ? static_cast<std::size_t>(column) : 0);
    return layout.first + layout.columns->NearestBoundary(column);
}

std::int64_t TMemo::RowLeft(const RowSpan& span) const {
    MemoGeometry g = Geometry();
    // Leaves the sideways scroll out, so that the result can be compared with scrollX_ itself, as
    // EnsureCaretVisible does.
    g.scrollX = 0;
    return g.LineX(RowWidth(span));
}

// A position at the very end of a row that was cut without a blank is the
// start of the next row: the caret stays on the row it was put in.
std::size_t TMemo::ClampToRow(const RowSpan& span, std::size_t col) const {
    // In a line of 200 characters, a row of 0 to 80 with next at 80 turns column 80 into 79, while
    // column 200 in the last row stays, being the line's real end. The last test keeps an empty
    // row from stepping back before its own start.
    if (span.next == span.end && span.end < Text().LineLength(span.line) && col >= span.end && span.end > span.begin)
        return span.end - 1;
    return col;
}

void TMemo::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    // The top row keeps showing the same place of the text.
    const RowSpan top = SpanOfRow(FirstVisibleRow());
    // From here on row numbers may count differently, so the top row was turned into a line and a
    // column before the switch and is looked up again after Rewrap.
    wordWrap_ = on;
    scrollX_ = 0;
    cursor_.ForgetGoal();
    Rewrap();
    ShowTopRow(RowOfPos(TextPos{top.line, top.begin}));
    // The caret wins over the kept top row: if it is now out of sight, the view scrolls to it.
    EnsureCaretVisible();
    viewport()->update();
}

void TMemo::SetShowColours(bool on) {
    if (on == document_.ShowColours()) return;
    const bool before = document_.ShowsArt();
    document_.SetShowColours(on);
    // Only a switch between showing and not showing art counts as changed text. In a text where
    // the setting makes no such difference, the caret and scroll position stay.
    ShowText(before != document_.ShowsArt());
}

void TMemo::SetCentreAsWhole(bool on) {
    if (on == centreAsWhole_) return;
    centreAsWhole_ = on;
    // Centring moves the left edges of the rows, so a goal found before no longer names the same
    // place.
    cursor_.ForgetGoal();
    EnsureCaretVisible();
    viewport()->update();
}

std::size_t TMemo::WrapColumns() const {
    // Only whole cells count: a view of 803 pixels with cells of 8 holds 100 columns. The two
    // lower limits of 1 avoid a division by zero and a wrap width of zero in a view with no width
    // yet.
    return static_cast<std::size_t>(std::max(1, Geometry().viewWidth / std::max(1, metrics_->CellWidth())));
}

void TMemo::ShowTopRow(std::uint64_t row) { verticalScrollBar()->setValue(ScrollValue(row)); }

void TMemo::Rewrap() {
    // The kept pieces belong to the old row cuts and must not be found again under the new ones.
    layout_.DropPieces();
    if (Wraps()) {
        // A single-byte text is wrapped on its bytes (blanks and tabs are the
        // same bytes in every page); other texts through their characters.
        // A short line is decoded for the pass alone, not kept; a long one is
        // read a window at a time.
        WrapIndex::LineChars chars;
        // Declared outside the callback because the views it returns point into this string; each
        // one lasts until the next short line is decoded.
        QString scratch;
        if (Text().Encoding() != TextEncoding::SingleByte)
            chars = [this, &scratch](std::size_t line, std::size_t from, std::size_t to) {
                if (layout_.IsLong(line)) return CharsOf(line, from, to);
                scratch = DecodedLine(Text(), line, FontTable());
                const std::u16string_view all(QStringView(scratch).utf16(), static_cast<std::size_t>(scratch.size()));
                // substr throws when the start lies past the end, but shortens a count that is too
                // long by itself, so only the start needs a limit.
                from = std::min(from, all.size());
                return all.substr(from, to - from);
            };
        wrap_.Build(Text(), WrapColumns(), chars);
        // The pass may have left a window of some long line in charsHeld_; nothing needs it once
        // the rows are cut.
        charsHeld_.reset();
    } else {
        wrap_ = WrapIndex();
    }
    UpdateScrollBars();
}

// Answers strictly where PosAt answers with the nearest place: outside the rows, left of the text
// or past its last character there is no cell. It also rounds down, since it asks which cell is
// hit: 15 pixels in with a unit of 8 is column 1, though the boundary at 2 is nearer.
std::optional<TextPos> TMemo::CellAt(QPoint device) const {
    const MemoGeometry g = Geometry();
    const std::int64_t row = g.LineAtY(device.y());
    if (row < 0 || static_cast<std::uint64_t>(row) >= RowCount()) return std::nullopt;
    const RowSpan span = SpanOfRow(static_cast<std::uint64_t>(row));
    const std::int64_t dx = device.x() - g.LineX(RowWidth(span));
    if (dx < 0) return std::nullopt;
    const auto column = static_cast<std::size_t>(dx / metrics_->UnitWidth());
    const RowLayout layout = RowAtColumn(span, column);
    const std::size_t b = layout.columns->ByteAtColumn(column);
    if (b >= layout.columns->Bytes()) return std::nullopt;
    return TextPos{span.line, layout.first + b};
}

QPoint TMemo::DevicePointOf(TextPos pos) const {
    pos = Clamp(pos);
    const MemoGeometry g = Geometry();
    const std::uint64_t row = RowOfPos(pos);
    const RowSpan span = SpanOfRow(row);
    const std::size_t col = std::clamp(pos.col, span.begin, span.end);
    const std::int64_t x = g.LineX(RowWidth(span)) + static_cast<std::int64_t>(RowAt(span, col).ColumnOf(col)) * metrics_->UnitWidth();
    const std::int64_t y = g.RowY(static_cast<std::size_t>(row));
    // Positions in very long lines or far rows exceed an int. The limit of 2^29 either way is far
    // outside any view and leaves room for adding sizes to the result.
    auto clampInt = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29)); };
    return QPoint(clampInt(x), clampInt(y));
}

QPoint TMemo::PointOf(TextPos pos) const {
    const QPoint device = DevicePointOf(pos);
    if (metrics_->Scale() == 1) return device;
    // Rounded down rather than towards zero, so that points left of or above the view stay outside
    // it: -3 at a scale of 2 gives -2, not -1.
    return QPoint(static_cast<int>(std::floor(device.x() / metrics_->Scale())), static_cast<int>(std::floor(device.y() / metrics_->Scale())));
}

TextPos TMemo::PosAt(QPoint logical) const {
    const QPoint point = metrics_->Scale() == 1 ? logical : QPoint(qRound(logical.x() * metrics_->Scale()), qRound(logical.y() * metrics_->Scale()));
    const MemoGeometry g = Geometry();
    const std::int64_t last = static_cast<std::int64_t>(RowCount()) - 1;
    // Points above or below the text take the first or the last row, so a drag outside the view
    // still gives a position. The work is signed because a point above the view can lie before row
    // 0.
    const auto row = static_cast<std::uint64_t>(std::clamp<std::int64_t>(g.LineAtY(point.y()), 0, last));
    const RowSpan span = SpanOfRow(row);
    const double column = static_cast<double>(point.x() - g.LineX(RowWidth(span))) / metrics_->UnitWidth();
    return TextPos{span.line, ClampToRow(span, NearestInRow(span, column))};
}

void TMemo::SetSelection(TextPos anchor, TextPos caret) {
    cursor_.SetAnchor(Rows(*this), anchor);
    MoveCaret(caret, true);
}

void TMemo::SelectAll() {
    cursor_.SetAnchor(Rows(*this), TextPos{});
    // The caret ends up at the end of the text, and the view scrolls there with it.
    MoveCaret(document_.End(), true);
}

QString TMemo::SelectedText() const {
    QString text = layout_.TextBetween(cursor_.SelectionStart(), cursor_.SelectionEnd());
    // The rows of colour art hold every cell; their text ends at the last character.
    if (document_.ShowsArt()) text = QString::fromStdString(DropTrailingBlanks(text.toStdString()));
    return text;
}

QByteArray TMemo::SelectedUtf8() const {
    const TextPos from = cursor_.SelectionStart(), to = cursor_.SelectionEnd();
    QByteArray utf8 = Utf8OfRange(Text(), TextRange{from.line, from.col, to.line, to.col}, FontTable());
    if (document_.ShowsArt()) {
        const std::string trimmed = DropTrailingBlanks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        utf8 = QByteArray(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
    }
    return utf8;
}

// The clipboard makes the text when a program pastes it (TClipboardText).
QMimeData* TMemo::SelectionForClipboard() const {
    const TextPos from = cursor_.SelectionStart(), to = cursor_.SelectionEnd();
    // The caller receives the object to own; QClipboard::setMimeData takes it over.
    return new TClipboardText(Text(), TextRange{from.line, from.col, to.line, to.col}, FontTable(), document_.ShowsArt());
}

void TMemo::CopyToClipboard() const {
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) QApplication::clipboard()->setMimeData(SelectionForClipboard());
}

// ---- caret movement ------------------------------------------------------

void TMemo::MoveCaret(TextPos pos, bool extend, bool keepGoal) {
    // The positions before the move are kept because CaretMoved decides from them what to report.
    const TextPos oldCaret = CaretPos(), oldAnchor = AnchorPos();
    cursor_.MoveTo(Rows(*this), pos, extend, keepGoal);
    CaretMoved(oldCaret, oldAnchor);
}

void TMemo::CaretMoved(TextPos oldCaret, TextPos oldAnchor) {
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    if (CaretPos() != oldCaret) NotifyCaret();
    // The last test covers a selection that has just gone: the caret and anchor differed before,
    // so its disappearance is reported too.
    if (QAccessible::isActive() && (AnchorPos() != oldAnchor || HasSelection() || oldCaret != oldAnchor)) {
        const auto a = static_cast<int>(OffsetOf(cursor_.SelectionStart()));
        const auto b = static_cast<int>(OffsetOf(cursor_.SelectionEnd()));
        QAccessibleTextSelectionEvent event(this, a, b);
        QAccessible::updateAccessibility(&event);
    }
}

void TMemo::NotifyCaret() {
    // Without a listening program the offset, which has to be worked out from the line and column,
    // is not computed at all.
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(this, static_cast<int>(OffsetOf(CaretPos())));
    QAccessible::updateAccessibility(&event);
}

// EnsureCaretVisible looks only at cursor_, so the caret is lent to the target for the call and
// then put back whole, with its selection. CaretMoved is not involved, so nothing is reported and
// the blinking goes on.
void TMemo::ScrollToPos(TextPos pos) {
    const TextCursor keep = cursor_;
    cursor_.MoveTo(Rows(*this), pos, true, true);
    EnsureCaretVisible();
    cursor_ = keep;
    viewport()->update();
}

void TMemo::EnsureCaretVisible() {
    const std::uint64_t rows = Geometry().FullRows();
    const std::uint64_t first = FirstVisibleRow();
    const TextPos caret = CaretPos();
    const std::uint64_t caretRow = RowOfPos(caret);
    // The view moves only as far as needed. With 30 rows shown from row 10, a caret in row 45
    // makes 45 - 30 + 1 = 16 the top row, which puts the caret in the last one.
    if (caretRow < first)
        ShowTopRow(caretRow);
    else if (caretRow >= first + rows)
        ShowTopRow(caretRow - rows + 1);
    // Sideways: jump a quarter of the view past the edge, as a text field does.
    const int width = std::max(1, Geometry().viewWidth);
    const RowSpan span = SpanOfRow(caretRow);
    const std::size_t col = std::clamp(caret.col, span.begin, span.end);
    const std::int64_t x = RowLeft(span) + static_cast<std::int64_t>(RowAt(span, col).ColumnOf(col)) * metrics_->UnitWidth();
    std::int64_t scroll = scrollX_;
    // In a view 800 wide scrolled to 600, a caret at 500 scrolls to 500 - 200 = 300. At scroll 0 a
    // caret at 805 gives 806 - 800 + 200 = 206; the added 1 keeps the caret's own first pixel
    // inside.
    if (x < scroll) scroll = std::max<std::int64_t>(0, x - width / 4);
    else if (x + 1 > scroll + width) scroll = x + 1 - width + width / 4;
    if (scroll != scrollX_) {
        scrollX_ = scroll;
        viewport()->update();
    }
}

void TMemo::UpdateCaret() {
    // The margin makes up for what the rounding down loses: a cell 19 high at a scale of 1.25 is
    // 15.2 logical pixels, cut to 15 and widened to 17.
    viewport()->update(QRect(PointOf(CaretPos()), QSize(3, static_cast<int>(metrics_->CellHeight() / metrics_->Scale()) + 2)));
}

// What the focus changes: the frame (a style may mark the focus on it), the
// caret, and the selection, hidden without it. Only that is drawn again, not
// the whole view as the base's focus handlers would: the window's first
// activation comes just after its first paint.
void TMemo::UpdateFocusLook() {
    update(QRegion(rect()).subtracted(QRegion(contentsRect())));
    if (HasSelection()) viewport()->update();
    else UpdateCaret();
}

void TMemo::RestartBlink() {
    // The caret is shown at once and the interval starts over, so it stays solid while it is being
    // moved. Without focus the timer is left alone.
    caretShown_ = true;
    if (hasFocus()) blink_.start();
}

void TMemo::SelectWordAt(TextPos pos) {
    const TextPos oldCaret = CaretPos(), oldAnchor = AnchorPos();
    cursor_.SelectWord(Rows(*this), pos);
    // A word taken counts from its new anchor, as a selection set does.
    CaretMoved(oldCaret, HasSelection() ? AnchorPos() : oldAnchor);
}

// ---- events --------------------------------------------------------------

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        CopyToClipboard();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    CursorMove move;
    switch (event->key()) {
    case Qt::Key_Left: move = ctrl ? CursorMove::WordLeft : CursorMove::CharLeft; break;
    case Qt::Key_Right: move = ctrl ? CursorMove::WordRight : CursorMove::CharRight; break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {  // scrolls the view, the caret stays
            verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        move = event->key() == Qt::Key_Up ? CursorMove::RowUp : CursorMove::RowDown;
        break;
    case Qt::Key_PageUp: move = CursorMove::PageUp; break;
    case Qt::Key_PageDown: move = CursorMove::PageDown; break;
    // With wrapping on, the ends of the row shown, as editors that wrap do.
    case Qt::Key_Home:
        if (ctrl)
            move = CursorMove::TextStart;
        else
            move = Wraps() ? CursorMove::RowStart : CursorMove::LineStart;
        break;
    case Qt::Key_End:
        if (ctrl)
            move = CursorMove::TextEnd;
        else
            move = Wraps() ? CursorMove::RowEnd : CursorMove::LineEnd;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const TextPos oldCaret = CaretPos(), oldAnchor = AnchorPos();
    // Fully visible rows only, the same count the scroll bar uses as its page.
    const std::uint64_t page = Geometry().FullRows();
    cursor_.Move(Rows(*this), move, shift, page);
    // The cursor and the view move by the same number of rows, so the caret keeps its height in
    // the view. Near the end the scroll bar stops at its range, and CaretMoved then brings the
    // caret into sight if needed.
    if (move == CursorMove::PageUp || move == CursorMove::PageDown) {
        // The view scrolls a page with the caret.
        const std::uint64_t first = FirstVisibleRow();
        if (move == CursorMove::PageDown)
            ShowTopRow(first + page);
        else
            ShowTopRow(first > page ? first - page : 0);
    }
    CaretMoved(oldCaret, oldAnchor);
}

void TMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    MoveCaret(PosAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    dragging_ = true;
    dragPoint_ = event->position().toPoint();
    // A plain click on an address may open it (see mouseReleaseEvent).
    pressedLink_.reset();
    // A click with any modifier held never opens an address, so extending a selection with Shift
    // over one stays a selection.
    if (event->modifiers() == Qt::NoModifier)
        if (const std::optional<Link> link = LinkAt(dragPoint_)) pressedLink_ = link->url;
    pressPoint_ = dragPoint_;
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    // The pointer's shape is chosen only while the left button is up; during a drag it stays as it
    // was.
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool overLink = LinkAt(event->position().toPoint()).has_value();
        viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // Once the pointer has gone this far the click counts as a drag for good, even if it comes
    // back to the same address.
    if ((event->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) pressedLink_.reset();
    dragPoint_ = event->position().toPoint();
    MoveCaret(PosAt(dragPoint_), true);
    // Outside the view the selection goes on growing while the button is held.
    if (viewport()->rect().contains(dragPoint_)) dragTimer_.stop();
    else if (!dragTimer_.isActive()) dragTimer_.start();
}

// The timer repeats the move while the pointer rests outside the view, when no mouse events
// arrive. Each step scrolls the view, so the same point on the screen reaches further into the
// text.
void TMemo::DragStep() {
    if (!dragging_) {
        dragTimer_.stop();
        return;
    }
    QPoint p = dragPoint_;
    const QRect r = viewport()->rect();
    // Rounded up so that a step covers at least one cell: 19 device pixels at a scale of 1.25 are
    // 15.2, taken as 16.
    const int stepY = static_cast<int>(std::ceil(metrics_->CellHeight() / metrics_->Scale()));
    const int stepX = static_cast<int>(std::ceil(metrics_->CellWidth() / metrics_->Scale()));
    // The point is put one step past the edge however far away the pointer is, so the pace does
    // not depend on the distance.
    if (p.y() < 0) p.setY(-stepY);
    else if (p.y() >= r.height()) p.setY(r.height() + stepY);
    if (p.x() < 0) p.setX(-stepX);
    else if (p.x() >= r.width()) p.setX(r.width() + stepX);
    MoveCaret(PosAt(p), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    dragTimer_.stop();
    OfferSelection();
    // Opened only once the double-click interval has passed without a second
    // click: a double-click keeps its meaning and never opens the address.
    if (pressedLink_) {
        const std::optional<Link> link = LinkAt(event->position().toPoint());
        // The release has to be over the same address as the press, and a selection, even a small
        // one within the address, cancels the opening.
        if (link && link->url == *pressedLink_ && !HasSelection()) {
            pendingLink_ = link->url;
            linkTimer_.start(QApplication::doubleClickInterval());
        }
        pressedLink_.reset();
    }
}

void TMemo::OfferSelection() const {
    // X11 habit: what the mouse selected can be pasted with the middle button.
    constexpr std::size_t kMaxOffered = 16u << 20;
    QClipboard* clipboard = QApplication::clipboard();
    // Where the platform has no separate mouse selection nothing is offered, and an empty
    // selection leaves the one offered earlier in place.
    if (!HasSelection() || !clipboard->supportsSelection()) return;
    // The limit is 16 * 1048576 = 16777216, counted in text offsets. The subtraction cannot run
    // below zero because the start never lies after the end.
    if (OffsetOf(cursor_.SelectionEnd()) - OffsetOf(cursor_.SelectionStart()) > kMaxOffered) return;
    clipboard->setMimeData(SelectionForClipboard(), QClipboard::Selection);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The field's own response first, then the view's double-click event.
    linkTimer_.stop();
    // The release that ends the double-click also reaches mouseReleaseEvent; with no address kept
    // there, it starts no new wait.
    pressedLink_.reset();
    // Small movements before that release would otherwise extend the selection from the word just
    // taken.
    dragging_ = false;
    dragTimer_.stop();
    SelectWordAt(PosAt(event->position().toPoint()));
    OfferSelection();
    // Sent last, so that whoever handles it already finds the word selected.
    Q_EMIT DblClick();
}

void TMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    FitToWidth();
}

void TMemo::FitToWidth() {
    // Compares columns, not pixels: a resize by less than a cell leaves the rows alone. The scroll
    // bar is still brought up to date in that case, as the height may have changed.
    if (Wraps() && WrapColumns() != wrap_.Width()) {
        const RowSpan top = SpanOfRow(FirstVisibleRow());
        Rewrap();
        ShowTopRow(RowOfPos(TextPos{top.line, top.begin}));
    } else {
        UpdateScrollBars();
    }
}

// The bar counts rows, not pixels, so the distances given are of no use for shifting the picture,
// and the view is drawn again.
void TMemo::scrollContentsBy(int, int) { viewport()->update(); }

// The base's handlers only draw the whole view again (the view takes no input
// method): UpdateFocusLook draws what the focus changes.
void TMemo::focusInEvent(QFocusEvent* event) {
    event->accept();
    RestartBlink();
    UpdateFocusLook();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    event->accept();
    blink_.stop();
    // The release of the button may go to another window, so a drag ends here instead of running
    // on with the timer.
    dragging_ = false;
    dragTimer_.stop();
    UpdateFocusLook();
}

}  // namespace glintra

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
#include <memory>
#include <cmath>

#include "core/codepages.h"
#include "core/file_loader.h"
#include "core/words.h"
#include "platform/decoded_text.h"
#include "platform/qt_font.h"

namespace glintra {

void InstallMemoAccessibility();  // tmemo_accessible.cpp

namespace {

std::u16string_view Units(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

constexpr quint32 kGlyphUnknown = 0xFFFFFFFFu;

}  // namespace

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent), capacity_(kMemoCapacity) {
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
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    font_ = DesignViewFont();
    UpdateMetrics();

    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update(QRect(PointOf(caret_), QSize(3, static_cast<int>(cellHeight_ / dpr_) + 2)));
    });
    dragTimer_.setInterval(50);
    connect(&dragTimer_, &QTimer::timeout, this, &TMemo::DragStep);
    // The pointer shows a hand over an address.
    viewport()->setMouseTracking(true);
    linkTimer_.setSingleShot(true);
    connect(&linkTimer_, &QTimer::timeout, this, [this] { OpenLink(pendingLink_); });
}

TMemo::~TMemo() = default;

void TMemo::LoadFromFile(const std::string& path) {
    // Opening first: a file that cannot be opened leaves the view untouched.
    TextFile file = TextFile::Open(path);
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
    ShowText(file.Read(capacity_, encoding_));
    path_ = path;
    sauce_ = file.Sauce();
}

void TMemo::ChooseEncoding(EncodingChoice encoding) {
    encoding_ = encoding;
    Q_EMIT EncodingChosen();
    if (path_.empty()) return;
    const std::size_t first = FirstVisibleLine();
    LoadFromFile(path_);
    if (first < text_.LineCount() && first != FirstVisibleLine()) {
        verticalScrollBar()->setValue(static_cast<int>(first));
        if (caret_ == TextPos{} && anchor_ == TextPos{}) MoveCaret(TextPos{first, 0}, false);
    }
}

void TMemo::SetText(TextBuffer text) {
    ShowText(std::move(text));
    path_.clear();
    sauce_.reset();
}

void TMemo::ShowText(TextBuffer text) {
    if (SameDecodedText(text, text_, FontTable())) {
        // The same characters: caret, selection and scroll stay. The new text
        // is kept all the same, for the encoding it was read through decides
        // how it reads after a change of font.
        text_ = std::move(text);
        DropLines();
        return;
    }
    text_ = std::move(text);
    DropLines();
    paintFailureReported_ = false;
    caret_ = anchor_ = TextPos{};
    goalX_ = -1;
    scrollX_ = 0;
    Rewrap();
    verticalScrollBar()->setValue(0);
    NotifyCaret();
    viewport()->update();
}

void TMemo::SetColor(TColor color) {
    color_ = color;
    viewport()->update();
}

void TMemo::SetFont(const TFont& font) {
    font_.Assign(font);
    DropLines();  // a single-byte text reads through the font's page
    paintFailureReported_ = false;
    UpdateMetrics();
    Rewrap();
    goalX_ = -1;
    EnsureCaretVisible();
    viewport()->update();
}

void TMemo::UpdateMetrics() { MakeMetrics(viewport()->devicePixelRatioF()); }

void TMemo::MakeMetrics(qreal scale) {
    // The grid is laid out in device pixels, so that cells are whole pixels of
    // the screen also at a fractional scale; the font is sized for them.
    dpr_ = std::max<qreal>(1.0 / 64, scale);
    const QFont logical = ToQFont(font_);
    qfont_ = logical;
    if (dpr_ != 1) qfont_.setPixelSize(std::max(1, qRound(logical.pixelSize() * dpr_)));
    rawFont_ = QRawFont::fromFont(qfont_);
    const QFontMetrics metrics(qfont_);
    ascent_ = metrics.ascent();
    cellHeight_ = std::max(1, font_.Height() > 0 ? qRound(font_.Height() * dpr_) : metrics.height());
    const QFontMetricsF exact(qfont_);
    lineWidth_ = std::max(1, qRound(exact.lineWidth()));
    // Both lines stay inside the cell.
    underlineY_ = std::clamp(qRound(exact.underlinePos()), 1, std::max(1, cellHeight_ - ascent_ - lineWidth_));
    strikeOutY_ = std::clamp(qRound(exact.strikeOutPos()) + lineWidth_ / 2, lineWidth_, std::max(lineWidth_, ascent_));
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    // Glyphs are looked up per character as the text meets them.
    glyphs_.assign(0x10000, kGlyphUnknown);
    // A proportional face is drawn as a text field draws it: each character
    // its own advance, a tab to the next multiple of eight average widths; a
    // fixed-pitch face keeps the grid of cells.
    proportional_ = rawFont_.isValid() && !QFontInfo(qfont_).fixedPitch();
    unitWidth_ = proportional_ ? 1 : cellWidth_;
    advances_.clear();
    if (proportional_) {
        std::vector<QChar> all(0x10000);
        for (std::size_t c = 0; c < all.size(); ++c) all[c] = QChar(static_cast<char16_t>(c));
        all[0] = QChar(u' ');  // drawn as a blank
        std::vector<quint32> indexes(all.size());
        int count = static_cast<int>(all.size());
        if (!rawFont_.glyphIndexesForChars(all.data(), count, indexes.data(), &count)) count = 0;
        std::vector<QPointF> advances(static_cast<std::size_t>(count));
        rawFont_.advancesForGlyphIndexes(indexes.data(), advances.data(), count);
        advances_.assign(0x10000, static_cast<std::uint16_t>(cellWidth_));
        for (int c = 0; c < count; ++c)
            advances_[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(std::clamp(qRound(advances[static_cast<std::size_t>(c)].x()), 0, 0xffff));
        widths_.advance = advances_.data();
        widths_.tabStop = kTabWidth * static_cast<std::size_t>(std::max(1, metrics.averageCharWidth()));
    }
    DropLines();  // laid out with the old widths
}

quint32 TMemo::GlyphOf(char16_t ch) const {
    quint32& glyph = glyphs_[ch];
    if (glyph == kGlyphUnknown) {
        const QChar c(ch == 0 ? u' ' : ch);
        quint32 index = 0;
        int count = 1;
        glyph = rawFont_.isValid() && rawFont_.glyphIndexesForChars(&c, 1, &index, &count) && count == 1 ? index : 0;
    }
    return glyph;
}

const CodePageTable& TMemo::FontTable() const { return CodePageForCharset(font_.Charset()); }

QString TMemo::LineText(std::size_t i) const { return Decoded(i).text; }

void TMemo::UpdateScrollBars() {
    const auto rows = static_cast<qint64>(Geometry().FullRows());
    const auto lines = static_cast<qint64>(RowCount());
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, lines - rows)));
    verticalScrollBar()->setPageStep(static_cast<int>(rows));
    verticalScrollBar()->setSingleStep(1);
}

MemoGeometry TMemo::Geometry() const {
    MemoGeometry g;
    g.cellWidth = unitWidth_;
    g.cellHeight = cellHeight_;
    g.viewWidth = qRound(viewport()->width() * dpr_);
    g.viewHeight = qRound(viewport()->height() * dpr_);
    g.scrollX = scrollX_;
    g.firstLine = static_cast<std::size_t>(FirstVisibleRow());
    if (centreAsWhole_) g.blockWidth = TextBlockWidth(text_.LongestLine(), cellWidth_);
    return g;
}

std::uint64_t TMemo::FirstVisibleRow() const { return static_cast<std::uint64_t>(std::max(0, verticalScrollBar()->value())); }

std::size_t TMemo::FirstVisibleLine() const { return SpanOfRow(FirstVisibleRow()).line; }

// ---- rows ----------------------------------------------------------------

std::u16string_view TMemo::CharsOf(std::size_t line) const {
    const QString& text = Decoded(line).text;
    return text.isEmpty() ? std::u16string_view() : std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
}

std::uint64_t TMemo::RowCount() const { return wordWrap_ ? wrap_.RowCount() : text_.LineCount(); }

TMemo::RowSpan TMemo::SpanOfRow(std::uint64_t row) const {
    if (!wordWrap_) {
        const auto line = static_cast<std::size_t>(std::min<std::uint64_t>(row, text_.LineCount() - 1));
        const std::size_t size = text_.LineLength(line);
        return RowSpan{line, 0, size, size};
    }
    const auto [line, k] = wrap_.LineOfRow(std::min<std::uint64_t>(row, wrap_.RowCount() - 1));
    const WrapPiece piece = wrap_.Piece(CharsOf(line), line, k);
    return RowSpan{line, piece.begin, piece.end, piece.next};
}

std::uint64_t TMemo::RowOfPos(TextPos pos) const {
    if (!wordWrap_) return pos.line;
    return wrap_.FirstRowOf(pos.line) + wrap_.PieceOfColumn(CharsOf(pos.line), pos.line, pos.col);
}

const LineColumns& TMemo::RowColumns(const RowSpan& span) const {
    if (!wordWrap_) return Columns(span.line);
    const std::uint64_t row = RowOfPos(TextPos{span.line, span.begin});
    auto it = rowColumns_.find(row);
    if (it != rowColumns_.end()) return it->second;
    if (rowColumns_.size() > 1024) rowColumns_.clear();  // only rows on screen are asked for
    return rowColumns_.emplace(row, LineColumns(CharsOf(span.line).substr(span.begin, span.end - span.begin), proportional_ ? &widths_ : nullptr)).first->second;
}

std::int64_t TMemo::RowLeft(const RowSpan& span) const {
    MemoGeometry g = Geometry();
    g.scrollX = 0;
    return g.LineX(RowColumns(span).Columns());
}

// A position at the very end of a row that was cut without a blank is the
// start of the next row: the caret stays on the row it was put in.
std::size_t TMemo::ClampToRow(const RowSpan& span, std::size_t col) const {
    if (span.next == span.end && span.end < text_.LineLength(span.line) && col >= span.end && span.end > span.begin)
        return span.end - 1;
    return col;
}

void TMemo::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    // The top row keeps showing the same place of the text.
    const RowSpan top = SpanOfRow(FirstVisibleRow());
    wordWrap_ = on;
    scrollX_ = 0;
    goalX_ = -1;
    Rewrap();
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint64_t>(RowOfPos(TextPos{top.line, top.begin}), INT_MAX)));
    EnsureCaretVisible();
    viewport()->update();
}

void TMemo::SetCentreAsWhole(bool on) {
    if (on == centreAsWhole_) return;
    centreAsWhole_ = on;
    goalX_ = -1;
    EnsureCaretVisible();
    viewport()->update();
}

std::size_t TMemo::WrapColumns() const {
    return static_cast<std::size_t>(std::max(1, Geometry().viewWidth / std::max(1, cellWidth_)));
}

void TMemo::Rewrap() {
    rowColumns_.clear();
    if (wordWrap_) {
        // A single-byte text is wrapped on its bytes (blanks and tabs are the
        // same bytes in every page); other texts through their characters.
        WrapIndex::LineChars chars;
        if (text_.Encoding() != TextEncoding::SingleByte)
            chars = [this](std::size_t line, std::u16string& scratch) {
                scratch = DecodedLine(text_, line, FontTable()).toStdU16String();
                return std::u16string_view(scratch);
            };
        wrap_.Build(text_, WrapColumns(), chars);
    } else {
        wrap_ = WrapIndex();
    }
    UpdateScrollBars();
}

std::optional<TextPos> TMemo::CellAt(QPoint device) const {
    const MemoGeometry g = Geometry();
    const std::int64_t row = g.LineAtY(device.y());
    if (row < 0 || static_cast<std::uint64_t>(row) >= RowCount()) return std::nullopt;
    const RowSpan span = SpanOfRow(static_cast<std::uint64_t>(row));
    const LineColumns& columns = RowColumns(span);
    const std::int64_t dx = device.x() - g.LineX(columns.Columns());
    if (dx < 0) return std::nullopt;
    const std::size_t b = columns.ByteAtColumn(static_cast<std::size_t>(dx / unitWidth_));
    if (b >= columns.Bytes()) return std::nullopt;
    return TextPos{span.line, span.begin + b};
}

const TMemo::DecodedLineCache& TMemo::Decoded(std::size_t line) const {
    auto it = lines_.find(line);
    if (it != lines_.end()) return it->second;
    QString text = DecodedLine(text_, line, FontTable());
    // The columns read the characters of `text`, whose buffer the move into the
    // cache keeps.
    LineColumns columns(QStringView(text).utf16() ? std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size()))
                                                  : std::u16string_view(),
                        proportional_ ? &widths_ : nullptr);
    constexpr std::size_t kEntryCost = 128;  // node, string header, columns
    const std::size_t cost = static_cast<std::size_t>(text.capacity()) * sizeof(QChar) + columns.HeldBytes() + kEntryCost;
    if (linesHeld_ + cost > kMaxLineCacheBytes) DropLines();
    linesHeld_ += cost;
    return lines_.emplace(line, DecodedLineCache{std::move(text), std::move(columns)}).first->second;
}

void TMemo::DropLines() const {
    lines_.clear();
    linesHeld_ = 0;
    rowColumns_.clear();  // they read the characters of the lines dropped
}

QPoint TMemo::DevicePointOf(TextPos pos) const {
    pos = Clamp(pos);
    const MemoGeometry g = Geometry();
    const std::uint64_t row = RowOfPos(pos);
    const RowSpan span = SpanOfRow(row);
    const LineColumns& columns = RowColumns(span);
    const std::int64_t x = g.LineX(columns.Columns()) +
                           static_cast<std::int64_t>(columns.ColumnOf(std::min(pos.col, span.end) - span.begin)) * unitWidth_;
    const std::int64_t y = g.RowY(static_cast<std::size_t>(row));
    auto clampInt = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 29), 1 << 29)); };
    return QPoint(clampInt(x), clampInt(y));
}

QPoint TMemo::PointOf(TextPos pos) const {
    const QPoint device = DevicePointOf(pos);
    if (dpr_ == 1) return device;
    return QPoint(static_cast<int>(std::floor(device.x() / dpr_)), static_cast<int>(std::floor(device.y() / dpr_)));
}

TextPos TMemo::PosAt(QPoint logical) const {
    const QPoint point = dpr_ == 1 ? logical : QPoint(qRound(logical.x() * dpr_), qRound(logical.y() * dpr_));
    const MemoGeometry g = Geometry();
    const std::int64_t last = static_cast<std::int64_t>(RowCount()) - 1;
    const auto row = static_cast<std::uint64_t>(std::clamp<std::int64_t>(g.LineAtY(point.y()), 0, last));
    const RowSpan span = SpanOfRow(row);
    const LineColumns& columns = RowColumns(span);
    const double column = static_cast<double>(point.x() - g.LineX(columns.Columns())) / unitWidth_;
    return TextPos{span.line, ClampToRow(span, span.begin + columns.NearestBoundary(column))};
}

TextPos TMemo::Clamp(TextPos pos) const {
    pos.line = std::min(pos.line, text_.LineCount() - 1);
    pos.col = std::min(pos.col, text_.LineLength(pos.line));
    return pos;
}

void TMemo::SetSelection(TextPos anchor, TextPos caret) {
    anchor_ = Clamp(anchor);
    MoveCaret(caret, true);
}

void TMemo::SelectAll() {
    const std::size_t last = text_.LineCount() - 1;
    anchor_ = TextPos{};
    MoveCaret(TextPos{last, text_.LineLength(last)}, true);
}

QString TMemo::SelectedText() const {
    const TextPos from = std::min(anchor_, caret_);
    const TextPos to = std::max(anchor_, caret_);
    QString out;
    for (std::size_t line = from.line; line <= to.line; ++line) {
        const std::size_t length = text_.LineLength(line);
        const std::size_t a = line == from.line ? from.col : 0;
        const std::size_t b = line == to.line ? to.col : length;
        if (line != from.line) out.append(QLatin1Char('\n'));
        if (b > a) out.append(QStringView(LineText(line)).mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - a)));
    }
    return out;
}

namespace {

// The text as the clipboard hands it out, converted here, where an error
// (no memory for a huge selection) reaches the application's guard and its
// box. Given as a string only, Qt would convert it when another program
// pastes, inside its clipboard handler, where an error ends the program.
QMimeData* ConvertedText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), utf8);
    mime->setData(QStringLiteral("text/plain"), utf8);  // also X's STRING, TEXT and UTF8_STRING
    return mime.release();
}

}  // namespace

void TMemo::CopyToClipboard() const {
    if (HasSelection()) QApplication::clipboard()->setMimeData(ConvertedText(SelectedText()));
}

std::size_t TMemo::OffsetOf(TextPos pos) const {
    pos = Clamp(pos);
    return text_.LineStart(pos.line) + pos.col;
}

TextPos TMemo::PosOfOffset(std::size_t offset) const {
    offset = std::min(offset, text_.CharCount());
    const std::size_t line = text_.LineOfOffset(offset);
    return Clamp(TextPos{line, offset - text_.LineStart(line)});
}

QString TMemo::TextOfRange(std::size_t from, std::size_t to) const {
    to = std::min(to, text_.CharCount());
    if (from >= to) return {};
    QString out;
    out.reserve(static_cast<qsizetype>(std::min<std::size_t>(to - from, 1u << 20)));
    for (std::size_t line = text_.LineOfOffset(from); line < text_.LineCount(); ++line) {
        const std::size_t start = text_.LineStart(line);
        if (start >= to) break;
        const std::size_t length = text_.LineLength(line);
        const std::u16string_view brk = text_.BreakOf(line);
        // The line's characters, then its break, each clipped to [from, to).
        const std::size_t a = std::max(from, start) - start, b = std::min(to, start + length);
        if (b > start + a) out.append(QStringView(LineText(line)).mid(static_cast<qsizetype>(a), static_cast<qsizetype>(b - start - a)));
        for (std::size_t k = 0; k < brk.size(); ++k) {
            const std::size_t at = start + length + k;
            if (at >= from && at < to) out.append(QChar(brk[k]));
        }
    }
    return out;
}

// ---- caret movement ------------------------------------------------------

void TMemo::MoveCaret(TextPos pos, bool extend, bool keepGoal) {
    const TextPos oldCaret = caret_, oldAnchor = anchor_;
    caret_ = Clamp(pos);
    if (!extend) anchor_ = caret_;
    if (!keepGoal) goalX_ = -1;
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    if (caret_ != oldCaret) NotifyCaret();
    if (QAccessible::isActive() && (anchor_ != oldAnchor || HasSelection() || oldCaret != oldAnchor)) {
        const auto a = static_cast<int>(OffsetOf(std::min(anchor_, caret_)));
        const auto b = static_cast<int>(OffsetOf(std::max(anchor_, caret_)));
        QAccessibleTextSelectionEvent event(this, a, b);
        QAccessible::updateAccessibility(&event);
    }
}

void TMemo::NotifyCaret() {
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(this, static_cast<int>(OffsetOf(caret_)));
    QAccessible::updateAccessibility(&event);
}

void TMemo::ScrollToPos(TextPos pos) {
    const TextPos keep = caret_;
    caret_ = Clamp(pos);
    EnsureCaretVisible();
    caret_ = keep;
    viewport()->update();
}

void TMemo::EnsureCaretVisible() {
    const std::uint64_t rows = Geometry().FullRows();
    const std::uint64_t first = FirstVisibleRow();
    const std::uint64_t caretRow = RowOfPos(caret_);
    if (caretRow < first)
        verticalScrollBar()->setValue(static_cast<int>(caretRow));
    else if (caretRow >= first + rows)
        verticalScrollBar()->setValue(static_cast<int>(caretRow - rows + 1));
    // Sideways: jump a quarter of the view past the edge, as a text field does.
    const int width = std::max(1, Geometry().viewWidth);
    const RowSpan span = SpanOfRow(caretRow);
    const std::int64_t x =
        RowLeft(span) + static_cast<std::int64_t>(RowColumns(span).ColumnOf(std::min(caret_.col, span.end) - span.begin)) * unitWidth_;
    std::int64_t scroll = scrollX_;
    if (x < scroll) scroll = std::max<std::int64_t>(0, x - width / 4);
    else if (x + 1 > scroll + width) scroll = x + 1 - width + width / 4;
    if (scroll != scrollX_) {
        scrollX_ = scroll;
        viewport()->update();
    }
}

void TMemo::RestartBlink() {
    caretShown_ = true;
    if (hasFocus()) blink_.start();
}

TextPos TMemo::WordLeft(TextPos pos) const {
    if (pos.col == 0) {
        if (pos.line == 0) return pos;
        return TextPos{pos.line - 1, text_.LineLength(pos.line - 1)};
    }
    return TextPos{pos.line, WordLeftOf(Units(LineText(pos.line)), pos.col)};
}

TextPos TMemo::WordRight(TextPos pos) const {
    const QString line = LineText(pos.line);
    const auto size = static_cast<std::size_t>(line.size());
    if (pos.col >= size) {
        if (pos.line + 1 >= text_.LineCount()) return pos;
        return TextPos{pos.line + 1, 0};
    }
    return TextPos{pos.line, WordRightOf(Units(line), pos.col)};
}

TextPos TMemo::VerticalMove(TextPos pos, std::int64_t lines) {
    const std::uint64_t row = RowOfPos(pos);
    if (goalX_ < 0) {
        const RowSpan span = SpanOfRow(row);
        goalX_ = RowLeft(span) + static_cast<std::int64_t>(RowColumns(span).ColumnOf(std::min(pos.col, span.end) - span.begin)) * unitWidth_;
    }
    const std::int64_t last = static_cast<std::int64_t>(RowCount()) - 1;
    const auto target = static_cast<std::uint64_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(row) + lines, 0, last));
    const RowSpan span = SpanOfRow(target);
    const LineColumns& columns = RowColumns(span);
    const double column = static_cast<double>(goalX_ - RowLeft(span)) / unitWidth_;
    return TextPos{span.line, ClampToRow(span, span.begin + columns.NearestBoundary(column))};
}

void TMemo::SelectWordAt(TextPos pos) {
    pos = Clamp(pos);
    const QString text = LineText(pos.line);
    const std::u16string_view line = Units(text);
    if (line.empty()) {
        MoveCaret(pos, false);
        return;
    }
    const TextSpan word = WordAt(line, std::min(pos.col, line.size() - 1));
    anchor_ = TextPos{pos.line, word.begin};
    MoveCaret(TextPos{pos.line, word.end}, true);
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
    const std::size_t lastLine = text_.LineCount() - 1;
    const auto page = static_cast<std::int64_t>(Geometry().FullRows());
    TextPos pos = caret_;
    bool keepGoal = false;
    switch (event->key()) {
    case Qt::Key_Left:
        if (ctrl) pos = WordLeft(pos);
        else if (pos.col > 0) --pos.col;
        else if (pos.line > 0) pos = TextPos{pos.line - 1, text_.LineLength(pos.line - 1)};
        break;
    case Qt::Key_Right:
        if (ctrl) pos = WordRight(pos);
        else if (pos.col < text_.LineLength(pos.line)) ++pos.col;
        else if (pos.line < lastLine) pos = TextPos{pos.line + 1, 0};
        break;
    case Qt::Key_Up:
        if (ctrl) {  // scrolls the view, the caret stays
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        }
        pos = VerticalMove(pos, -1);
        keepGoal = true;
        break;
    case Qt::Key_Down:
        if (ctrl) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        pos = VerticalMove(pos, 1);
        keepGoal = true;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const std::int64_t step = event->key() == Qt::Key_PageUp ? -page : page;
        const auto first = static_cast<std::int64_t>(FirstVisibleRow());
        pos = VerticalMove(pos, step);
        verticalScrollBar()->setValue(static_cast<int>(std::max<std::int64_t>(0, first + step)));
        keepGoal = true;
        break;
    }
    case Qt::Key_Home:
        pos = ctrl ? TextPos{} : TextPos{pos.line, 0};
        break;
    case Qt::Key_End:
        pos = ctrl ? TextPos{lastLine, text_.LineLength(lastLine)} : TextPos{pos.line, text_.LineLength(pos.line)};
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    MoveCaret(pos, shift, keepGoal);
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
    if (event->modifiers() == Qt::NoModifier)
        if (const std::optional<Link> link = LinkAt(dragPoint_)) pressedLink_ = link->url;
    pressPoint_ = dragPoint_;
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool overLink = LinkAt(event->position().toPoint()).has_value();
        viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) pressedLink_.reset();
    dragPoint_ = event->position().toPoint();
    MoveCaret(PosAt(dragPoint_), true);
    // Outside the view the selection goes on growing while the button is held.
    if (viewport()->rect().contains(dragPoint_)) dragTimer_.stop();
    else if (!dragTimer_.isActive()) dragTimer_.start();
}

void TMemo::DragStep() {
    if (!dragging_) {
        dragTimer_.stop();
        return;
    }
    QPoint p = dragPoint_;
    const QRect r = viewport()->rect();
    const int stepY = static_cast<int>(std::ceil(cellHeight_ / dpr_));
    const int stepX = static_cast<int>(std::ceil(cellWidth_ / dpr_));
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
    if (!HasSelection() || !clipboard->supportsSelection()) return;
    if (OffsetOf(std::max(anchor_, caret_)) - OffsetOf(std::min(anchor_, caret_)) > kMaxOffered) return;
    clipboard->setMimeData(ConvertedText(SelectedText()), QClipboard::Selection);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // The field's own response first, then the view's double-click event.
    linkTimer_.stop();
    pressedLink_.reset();
    dragging_ = false;
    dragTimer_.stop();
    SelectWordAt(PosAt(event->position().toPoint()));
    OfferSelection();
    Q_EMIT DblClick();
}

void TMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (wordWrap_ && WrapColumns() != wrap_.Width()) {
        const RowSpan top = SpanOfRow(FirstVisibleRow());
        Rewrap();
        verticalScrollBar()->setValue(static_cast<int>(std::min<std::uint64_t>(RowOfPos(TextPos{top.line, top.begin}), INT_MAX)));
    } else {
        UpdateScrollBars();
    }
}

void TMemo::scrollContentsBy(int, int) { viewport()->update(); }

void TMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    dragging_ = false;
    dragTimer_.stop();
    viewport()->update();  // the selection is hidden without the focus
}

}  // namespace glintra

#pragma once
// The read-only text view: a custom-painted scroll area that keeps the bytes of
// the text and an index of its lines, and draws only the lines on screen, each
// centred, on a grid of cells: a character a cell, decoded through the chosen
// encoding (by default told from the bytes, else the code page of its font's
// character set).
// It behaves as the platform's read-only multi-line text field: caret, keyboard
// and mouse selection, copy, the field's context menu, an accessible text.
#include <QAbstractScrollArea>
#include <QFont>
#include <QRawFont>
#include <QTimer>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/memo_layout.h"
#include "core/picture_plan.h"
#include "core/sauce.h"
#include "core/tcolor.h"
#include "core/text_buffer.h"
#include "core/text_encoding.h"
#include "core/tfont.h"
#include "core/wrap_layout.h"

class QImage;
class QMenu;
class QPainter;

namespace glintra {

// A caret position: a line and a character offset in it (0 .. line length).
struct TextPos {
    std::size_t line = 0;
    std::size_t col = 0;
    auto operator<=>(const TextPos&) const = default;
};

class TMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // The view's file-loading operation: replaces the whole text with the
    // file's, or throws EFOpenError / EOutOfMemo. When the file cannot be
    // opened the view is not touched; redrawing is suspended while the file is
    // read and resumed (with one redraw) also when reading fails.
    void LoadFromFile(const std::string& path);

    // The encoding files are read through. SetEncoding applies to files loaded
    // after it. ChooseEncoding is the user's choice: it also reads the shown
    // file again (if it came from a file) and keeps the first visible line
    // where it still exists; throws as LoadFromFile.
    EncodingChoice Encoding() const { return encoding_; }
    void SetEncoding(EncodingChoice encoding) { encoding_ = encoding; }
    void ChooseEncoding(EncodingChoice encoding);

    const TextBuffer& Text() const { return text_; }
    // The SAUCE record of the file shown, which its text leaves out.
    const std::optional<SauceRecord>& Sauce() const { return sauce_; }
    // The characters of line `i` (Text().LineLength(i) of them).
    QString LineText(std::size_t i) const;
    // Replaces the text; an unchanged text keeps caret, selection and scroll.
    // A new text is shown from its first line with the caret at its start.
    void SetText(TextBuffer text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    const TFont& Font() const { return font_; }
    // Drawn at once; the text, caret and selection stay.
    void SetFont(const TFont& font);

    // The most characters a loaded text may have (CR LF counting two).
    std::uint64_t Capacity() const { return capacity_; }
    void SetCapacity(std::uint64_t characters) { capacity_ = characters; }

    // Caret and selection. The selection runs between the anchor and the caret.
    TextPos CaretPos() const { return caret_; }
    TextPos AnchorPos() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    void SetSelection(TextPos anchor, TextPos caret);
    void SelectAll();
    // The selection as Unicode text of the glyphs shown, lines joined by "\n".
    QString SelectedText() const;
    void CopyToClipboard() const;

    // Scrolling and the cell grid, in device pixels of the viewport.
    std::size_t FirstVisibleLine() const;
    std::int64_t ScrollX() const { return scrollX_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    // Top left of the cell at `pos` in viewport coordinates (logical pixels),
    // and the caret position nearest to a viewport point.
    QPoint PointOf(TextPos pos) const;
    TextPos PosAt(QPoint point) const;

    // The field's context menu (Undo, Cut, Copy, Paste, Delete, Select All)
    // and the encoding submenu; the caller owns it.
    QMenu* CreateContextMenu();
    // The menu the view shows at viewport point `at`: the field's menu, then
    // the view's own items (the address under the point, wrapping, pictures).
    QMenu* CreateViewMenu(QPoint at);

    // Long lines broken to fit the view's width, off at first. The caret,
    // selection, copy and the accessible text still see the file's lines.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // Whether the user has used the menu item in this run (setting it from
    // the program does not count).
    bool WordWrapUsed() const { return wordWrapUsed_; }

    // Centred as a whole, off at first: every line starts at one left edge,
    // that of the text's block (as wide as its longest line) centred in the
    // view. Pictures follow it. Used as WordWrapUsed.
    bool CentreAsWhole() const { return centreAsWhole_; }
    void SetCentreAsWhole(bool on);
    bool CentreAsWholeUsed() const { return centreAsWholeUsed_; }

    // An address in the shown text, in characters of its line, and what it opens.
    struct Link {
        std::size_t line = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        QString url;
    };
    // The addresses of `line` that touch its characters [from, to).
    std::vector<Link> LinksOf(std::size_t line, std::size_t from, std::size_t to) const;
    // The address under a viewport point, if any.
    std::optional<Link> LinkAt(QPoint point) const;
    // Hands `url` to the desktop's handler when it is of a scheme that may be opened.
    static bool OpenLink(const QString& url);

    // A picture of the whole text, every line of the file as the view would
    // centre it, in the view's colours, font and cells, at `scale` 1 or 2.
    // Too large a picture (kMaxPictureSide either way) or a failed write throws
    // Exception; nothing but `path` is ever written, and no part of it on failure.
    PicturePlan PlanPicture(int scale);
    void SavePicture(const std::string& path, int scale);
    QImage Picture(int scale);  // whole, in memory (for the clipboard)
    // The user's commands: the save dialog, then the file; the clipboard.
    void SavePictureAs();
    void CopyPicture();

    // Offsets for assistive technology: character offsets of the text as read
    // (line breaks as they are), so that each maps to its place without a pass
    // over the text.
    std::size_t OffsetOf(TextPos pos) const;
    TextPos PosOfOffset(std::size_t offset) const;
    // The characters [from, to) of the text as read: line breaks as "\r" and
    // "\n", tab as tab.
    QString TextOfRange(std::size_t from, std::size_t to) const;
    void ScrollToPos(TextPos pos);

    // Memory the decoded lines kept for drawing hold (at most a few tens of
    // MiB, or one line when a single line is larger).
    std::size_t CachedLineBytes() const { return linesHeld_; }

Q_SIGNALS:
    // A left double-click, raised after the view's own response (word selected).
    void DblClick();
    // The user chose an encoding from the context menu.
    void EncodingChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateMetrics();
    void MakeMetrics(qreal scale);  // drawing resources for `scale` device pixels per pixel
    void UpdateScrollBars();
    MemoGeometry Geometry() const;  // in device pixels
    QPoint DevicePointOf(TextPos pos) const;
    struct DecodedLineCache {
        QString text;
        LineColumns columns;
    };
    const DecodedLineCache& Decoded(std::size_t line) const;
    const LineColumns& Columns(std::size_t line) const { return Decoded(line).columns; }
    const CodePageTable& FontTable() const;
    quint32 GlyphOf(char16_t ch) const;
    void ShowText(TextBuffer text);
    std::u16string_view CharsOf(std::size_t line) const;  // valid until the next line is decoded
    // Rows: a line each, or with wrapping on a piece of a line each.
    struct RowSpan {
        std::size_t line = 0;
        std::size_t begin = 0;  // characters [begin, end) of the line shown in the row
        std::size_t end = 0;
        std::size_t next = 0;   // where the line's next row starts
    };
    std::uint64_t RowCount() const;
    std::uint64_t FirstVisibleRow() const;
    RowSpan SpanOfRow(std::uint64_t row) const;
    std::uint64_t RowOfPos(TextPos pos) const;
    const LineColumns& RowColumns(const RowSpan& span) const;
    std::int64_t RowLeft(const RowSpan& span) const;  // unscrolled x of a row
    std::size_t ClampToRow(const RowSpan& span, std::size_t col) const;
    std::size_t WrapColumns() const;
    void Rewrap();
    // The character under a viewport point (device pixels), not the nearest boundary.
    std::optional<TextPos> CellAt(QPoint device) const;
    void PaintLinks(QPainter& painter, const RowSpan& span, std::int64_t x0, const LineColumns& columns, std::size_t from,
                    std::size_t to, int y, std::size_t selA, std::size_t selB);
    void AddViewItems(QMenu* menu, QPoint at);
    // Draws lines [first, first + count) of the picture onto `strip`.
    void PaintPictureStrip(QImage& strip, const PicturePlan& plan, std::size_t first);
    template <class F>
    void WithPictureMetrics(int scale, F&& step);
    void MoveCaret(TextPos pos, bool extend, bool keepGoal = false);
    void EnsureCaretVisible();
    void RestartBlink();
    void NotifyCaret();
    TextPos Clamp(TextPos pos) const;
    TextPos WordLeft(TextPos pos) const;
    TextPos WordRight(TextPos pos) const;
    TextPos VerticalMove(TextPos pos, std::int64_t lines);
    void SelectWordAt(TextPos pos);
    void DragStep();
    void OfferSelection() const;
    void PaintLine(QPainter& painter, const MemoGeometry& g, const RowSpan& span, int y, const QRect& dirty,
                   TextPos selFrom, TextPos selTo);

    TextBuffer text_;
    EncodingChoice encoding_ = EncodingChoice::Auto;
    std::string path_;  // the file the text came from, empty for none
    std::optional<SauceRecord> sauce_;
    TColor color_ = clBlack;
    TFont font_;
    std::uint64_t capacity_;

    // Drawing resources for font_, made once per font change.
    QFont qfont_;
    QRawFont rawFont_;
    mutable std::vector<quint32> glyphs_;  // per character, filled as met
    int cellWidth_ = 8;
    // Pixels a column takes: a cell for a fixed-pitch face; for a
    // proportional one the columns are pixels, from each character's advance.
    bool proportional_ = false;
    int unitWidth_ = 8;
    std::vector<std::uint16_t> advances_;
    UnitWidths widths_;
    int cellHeight_ = 12;
    int ascent_ = 10;
    // Decoration lines: the top of the underline below the baseline, the top
    // of the strike-out above it, and their thickness.
    int underlineY_ = 1;
    int strikeOutY_ = 4;
    int lineWidth_ = 1;
    qreal dpr_ = 1;  // device pixels per viewport pixel the metrics were made for

    TextPos caret_;
    TextPos anchor_;
    std::int64_t goalX_ = -1;  // unscrolled x kept by Up/Down, -1 for none
    std::int64_t scrollX_ = 0;
    bool caretShown_ = true;
    QTimer blink_;
    QTimer dragTimer_;
    bool dragging_ = false;
    QPoint dragPoint_;

    // Decoded lines by number, bounded by the memory they hold: a line that
    // would take the total past kMaxLineCacheBytes drops the others first (only
    // lines on screen are asked for, so those come back at the next paint).
    static constexpr std::size_t kMaxLineCacheBytes = 32u << 20;
    void DropLines() const;
    mutable std::unordered_map<std::size_t, DecodedLineCache> lines_;
    mutable std::size_t linesHeld_ = 0;
    bool paintFailureReported_ = false;  // since the text or the font last changed

    bool wordWrap_ = false;
    bool wordWrapUsed_ = false;
    bool centreAsWhole_ = false;
    bool centreAsWholeUsed_ = false;
    WrapIndex wrap_;
    mutable std::unordered_map<std::uint64_t, LineColumns> rowColumns_;  // pieces on screen, by row
    // A click on an address opens it once no second click has followed.
    std::optional<QString> pressedLink_;
    QPoint pressPoint_;
    QString pendingLink_;
    QTimer linkTimer_;
};

}  // namespace glintra

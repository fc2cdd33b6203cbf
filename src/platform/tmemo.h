#pragma once
// The read-only text view: a custom-painted scroll area that draws only the
// lines on screen, each centred, on a grid of cells: a character a cell,
// decoded through the chosen encoding (by default told from the bytes, else the
// code page of its font's character set).
// It behaves as the platform's read-only multi-line text field: caret, keyboard
// and mouse selection, copy, the field's context menu, an accessible text.
// The text is its TextDocument, laid out for the view's face and scale in its
// TextLayout, the caret and selection its TextCursor; the view puts the
// layout's lines in rows, paints and takes the events.
#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layout/memo_layout.h"
#include "core/picture/picture_plan.h"
#include "core/art/sauce.h"
#include "core/layout/tcolor.h"
#include "core/text/text_buffer.h"
#include "core/text/text_cursor.h"
#include "core/text/text_encoding.h"
#include "core/layout/tfont.h"
#include "core/layout/wrap_layout.h"
#include "platform/cell_metrics.h"
#include "platform/line_links.h"
#include "platform/line_painter.h"
#include "platform/text_document.h"
#include "platform/text_layout.h"

class QAction;
class QImage;
class QMenu;
class QMimeData;
class QPainter;

namespace glintra {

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
    // after it. ChooseEncoding also decodes the shown file's bytes anew
    // (reading the file again only where they are not enough) and keeps the
    // first visible line where it still exists; throws as LoadFromFile, and
    // then keeps the choice it had.
    EncodingChoice Encoding() const { return document_.Encoding(); }
    void SetEncoding(EncodingChoice encoding) { document_.SetEncoding(encoding); }
    void ChooseEncoding(EncodingChoice encoding);

    const TextDocument& Document() const { return document_; }
    const TextCursor& Cursor() const { return cursor_; }
    const TextBuffer& Text() const { return document_.Text(); }
    // The SAUCE record of the file shown, which its text leaves out.
    const std::optional<SauceRecord>& Sauce() const { return document_.Sauce(); }
    // The characters of line `i` (Text().LineLength(i) of them).
    QString LineText(std::size_t i) const { return layout_.LineText(i); }
    // Replaces the text; an unchanged text keeps caret, selection and scroll.
    // A new text is shown from its first line with the caret at its start.
    void SetText(TextBuffer text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The view's font: the only one it draws with (the widget's QFont is not
    // its to set). Drawn at once; the text, caret and selection stay.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // The most characters a loaded text may have (CR LF counting two).
    std::uint64_t Capacity() const { return document_.Capacity(); }
    void SetCapacity(std::uint64_t characters) { document_.SetCapacity(characters); }

    // Caret and selection. The selection runs between the anchor and the caret.
    TextPos CaretPos() const { return cursor_.Caret(); }
    TextPos AnchorPos() const { return cursor_.Anchor(); }
    bool HasSelection() const { return cursor_.HasSelection(); }
    void SetSelection(TextPos anchor, TextPos caret);
    void SelectAll();
    // The selection as Unicode text of the glyphs shown, lines joined by "\n".
    QString SelectedText() const;
    QByteArray SelectedUtf8() const;           // the same as UTF-8, made from the bytes
    QMimeData* SelectionForClipboard() const;  // the selection as the clipboard holds it
    void CopyToClipboard() const;

    // Scrolling and the cell grid, in device pixels of the viewport.
    std::size_t FirstVisibleLine() const;
    std::int64_t ScrollX() const { return scrollX_; }
    int CellWidth() const { return metrics_->CellWidth(); }
    int CellHeight() const { return metrics_->CellHeight(); }
    // Top left of the cell at `pos` in viewport coordinates (logical pixels),
    // and the caret position nearest to a viewport point.
    QPoint PointOf(TextPos pos) const;
    TextPos PosAt(QPoint logical) const;

    // The window's commands on the view, offered in its menus: `items` after
    // the field's items and the address under the pointer (a separator is an
    // action too), `encodings` as the submenu "Кодировка", last. The window
    // owns them and brings their states up to date on MenuAboutToOpen.
    void SetMenuCommands(QList<QAction*> items, QList<QAction*> encodings);
    // The field's context menu (Undo, Cut, Copy, Paste, Delete, Select All)
    // and the encoding submenu; the caller owns it.
    QMenu* CreateContextMenu();
    // The menu the view shows at viewport point `at`: the field's menu, then
    // the address under the point and the window's commands.
    QMenu* CreateViewMenu(QPoint at);

    // Long lines broken to fit the view's width, off at first. The caret,
    // selection, copy and the accessible text still see the file's lines.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);

    // Colour art (the file shown is colour art read through Automatic): shown
    // in its colours, centred as one block and never wrapped, or while Show
    // Colours is off as the file's plain text.
    bool ShowColours() const { return document_.ShowColours(); }
    void SetShowColours(bool on);

    // Centred as a whole, off at first: every line starts at one left edge,
    // that of the text's block (as wide as its longest line) centred in the
    // view. Pictures follow it.
    bool CentreAsWhole() const { return centreAsWhole_; }
    void SetCentreAsWhole(bool on);

    // An address in the shown text, in characters of its line, and what it opens.
    using Link = TextLink;
    // The addresses of `line` that touch its characters [from, to).
    std::vector<Link> LinksOf(std::size_t line, std::size_t from, std::size_t to) const;
    // The address under a viewport point, if any.
    std::optional<Link> LinkAt(QPoint point) const;
    // Hands `url` to the desktop's handler when it is of a scheme that may be opened.
    static bool OpenLink(const QString& url);

    // A picture of the whole text, every line of the file as the view would
    // centre it, in the view's colours, font and cells, at `scale` 1 or 2.
    // Too large a picture (PicturePlan::Fits) or a failed write throws
    // Exception; nothing but `path` is ever written, and no part of it on failure.
    // With `steps`, the work reports its progress and stops when told to:
    // SavePicture then returns false, and a file that was at `path` stays.
    PicturePlan PlanPicture(int scale);
    bool SavePicture(const std::string& path, int scale, PictureSteps* steps = nullptr);
    QImage Picture(int scale);  // whole, in memory: at most kMaxImageSide a side
    // For thumbnails, the top of the picture without drawing the rest: its size
    // at `scale` (every line laid out, none drawn), and the part of it from
    // column `left` that is `width` x `height` pixels, drawn in strips of bounded
    // size, each pixel row handed to `row` as 0xAARRGGBB words, top down.
    struct PictureGrid {
        std::int64_t width = 0;  // pixels
        std::size_t lines = 0;
        int cellWidth = 1;  // of the widest character, for a proportional face too
        int cellHeight = 1;
    };
    PictureGrid PictureGridAt(int scale);
    void PaintPictureRegion(int scale, std::int64_t pictureWidth, std::int64_t left, int width, int height,
                            const std::function<void(const std::uint32_t* row)>& row);
    // The picture at scale 1 on the clipboard, as PNG bytes, refused with
    // "Out of memory" (and the clipboard left as it was) when they would pass
    // `budget`.
    static constexpr std::size_t kClipboardPictureBudget = std::size_t{256} << 20;
    void CopyPicture(std::size_t budget = kClipboardPictureBudget);

    // Offsets for assistive technology: character offsets of the text as read
    // (line breaks as they are), so that each maps to its place without a pass
    // over the text.
    std::size_t OffsetOf(TextPos pos) const { return document_.OffsetOf(pos); }
    TextPos PosOfOffset(std::size_t offset) const { return document_.PosOfOffset(offset); }
    // The characters [from, to) of the text as read: line breaks as "\r" and
    // "\n", tab as tab.
    QString TextOfRange(std::size_t from, std::size_t to) const { return layout_.TextOfRange(from, to); }
    void ScrollToPos(TextPos pos);

    // Memory the decoded lines kept for drawing hold (at most a few tens of
    // MiB; of a long line only windows of it are kept).
    std::size_t CachedLineBytes() const { return layout_.CachedLineBytes(); }
    // Lines longer than this many characters are decoded only in windows
    // (TextLayout::kLongLineChars; tests compare the two ways).
    void SetLongLineChars(std::size_t characters);

Q_SIGNALS:
    // A left double-click, raised after the view's own response (word selected).
    void DblClick();
    // A menu of the view is about to be made: the window's commands take their states.
    void MenuAboutToOpen();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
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
    // The widget's own font is not the view's: SetFont and Font are.
    using QWidget::font;
    using QWidget::setFont;

    // Wrapping and centring as they apply to the text shown: colour art is
    // one block, never wrapped.
    bool Wraps() const { return wordWrap_ && !document_.ShowsArt(); }
    bool CentresAsWhole() const { return centreAsWhole_ || document_.ShowsArt(); }
    class Rows;        // the rows as the cursor sees them
    class SpanSource;  // a row's characters as the painter asks for them
    void UpdateMetrics();
    void MakeMetrics(qreal scale);  // the metrics for `scale` device pixels per pixel
    // Follows a move to a screen of another scale.
    void ScaleChanged();
    // After a change of the view's width in columns: wrapped rows made again from the same top
    // row, or only the scroll bars' ranges.
    void FitToWidth();
    void UpdateScrollBars();
    MemoGeometry Geometry() const;  // in device pixels
    QPoint DevicePointOf(TextPos pos) const;
    std::size_t LineWidth(std::size_t line) const { return layout_.LineWidth(line); }
    const CodePageTable& FontTable() const;
    void ShowText(bool changed);
    // Characters [from, to) of `line` (fewer at its end), valid until the next
    // call: what the wrapping and the links read.
    std::u16string_view CharsOf(std::size_t line, std::size_t from, std::size_t to) const;
    // Rows: a line each, or with wrapping on a piece of a line each.
    struct RowSpan {
        std::size_t line = 0;
        std::size_t begin = 0;  // characters [begin, end) of the line shown in the row
        std::size_t end = 0;
        std::size_t next = 0;  // where the line's next row starts
    };
    std::uint64_t RowCount() const;
    std::uint64_t FirstVisibleRow() const;
    RowSpan SpanOfRow(std::uint64_t row) const;
    std::uint64_t RowOfPos(TextPos pos) const;
    // The characters and columns of a row around a place of it: the whole row
    // (a short line, a piece of a wrapped one), or a window of a long line.
    // The row's layout holding the place before character `col` (and the
    // characters up to `to`), or the character whose cell covers `column`
    // (the row's end past it).
    RowLayout RowAt(const RowSpan& span, std::size_t col, std::size_t to = 0) const;
    RowLayout RowAtColumn(const RowSpan& span, std::size_t column) const;
    std::size_t RowWidth(const RowSpan& span) const;  // columns the row takes
    // The position in the row nearest to `column` (a fraction of cells).
    std::size_t NearestInRow(const RowSpan& span, double column) const;
    std::int64_t RowLeft(const RowSpan& span) const;  // unscrolled x of a row
    std::size_t ClampToRow(const RowSpan& span, std::size_t col) const;
    std::size_t WrapColumns() const;
    void Rewrap();
    void ShowTopRow(std::uint64_t row);
    // The character under a viewport point (device pixels), not the nearest boundary.
    std::optional<TextPos> CellAt(QPoint device) const;
    // The field's menu and the encoding submenu, with `at` the address under
    // that point and the window's commands between them.
    QMenu* BuildMenu(std::optional<QPoint> at);
    // A picture of the text at `scale`, handed to `use`: drawn with the view's
    // own metrics when they are the picture's, else with metrics of its own
    // (and, for a proportional face, a second layout of the document with
    // their widths).
    template <class F>
    auto WithPicture(int scale, F&& use);
    void MoveCaret(TextPos pos, bool extend, bool keepGoal = false);
    // What follows every change of caret or anchor.
    void CaretMoved(TextPos oldCaret, TextPos oldAnchor);
    void EnsureCaretVisible();
    void RestartBlink();
    void UpdateCaret();
    void UpdateFocusLook();
    void NotifyCaret();
    TextPos Clamp(TextPos pos) const { return document_.Clamp(pos); }
    void SelectWordAt(TextPos pos);
    void DragStep();
    void OfferSelection() const;
    void PaintLine(QPainter& painter, const MemoGeometry& g, const RowSpan& span, int y, const QRect& dirty,
                   TextPos selFrom, TextPos selTo);

    TextDocument document_;
    TextLayout layout_{document_};  // with the widths of metrics_
    TextCursor cursor_;
    TColor color_ = clBlack;
    TFont font_;

    // How font_ draws at the screen's scale, made again on a change of font or scale.
    std::shared_ptr<const CellMetrics> metrics_;

    std::int64_t scrollX_ = 0;
    bool caretShown_ = true;
    QTimer blink_;
    QTimer dragTimer_;
    bool dragging_ = false;
    QPoint dragPoint_;

    bool paintFailureReported_ = false;  // since the text or the font last changed

    bool wordWrap_ = false;
    bool centreAsWhole_ = false;
    WrapIndex wrap_;
    WrapIndex::LineChars rowChars_;                        // CharsOf, for the wrapping
    LineLinks links_;                                      // the addresses last found
    mutable std::shared_ptr<const LineWindow> charsHeld_;  // what CharsOf last gave
    QList<QAction*> menuItems_;
    QList<QAction*> encodingItems_;
    // A click on an address opens it once no second click has followed.
    std::optional<QString> pressedLink_;
    QPoint pressPoint_;
    QString pendingLink_;
    QTimer linkTimer_;
};

}  // namespace glintra

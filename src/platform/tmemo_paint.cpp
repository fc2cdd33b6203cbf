// Drawing of the text view and its context menu.
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <exception>
#include <algorithm>
#include <vector>

#include "platform/cell_art.h"
#include "core/codepages.h"
#include "platform/qt_font.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

// A run of equal block or frame pieces side by side, drawn as one.
struct ArtCell {
    QRect rect;  // the first cell
    int count;
    unsigned char byte;
    bool selected;
};

}  // namespace

void TMemo::paintEvent(QPaintEvent* event) {
    // Painting never raises: what fails (no memory for a huge line) is left
    // blank, the rest is drawn, and the error is reported once, after the
    // paint, until the text or the font changes. Reporting it at every paint
    // would open a box whose closing repaints, fails and opens the next.
    std::exception_ptr failure;
    auto attempt = [&failure](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    QPainter painter(viewport());
    painter.fillRect(event->rect(), ToQColor(color_));
    // Drawn in device pixels: the cells are whole pixels of the screen.
    QRect dirty = event->rect();
    if (dpr_ != 1) {
        painter.scale(1 / dpr_, 1 / dpr_);
        dirty = QRectF(QPointF(dirty.topLeft()) * dpr_, QSizeF(dirty.size()) * dpr_).toAlignedRect();
    }
    const MemoGeometry g = Geometry();
    // The selection is hidden while the view lacks the focus.
    const bool showSelection = hasFocus() && HasSelection();
    const TextPos selFrom = showSelection ? cursor_.SelectionStart() : TextPos{};
    const TextPos selTo = showSelection ? cursor_.SelectionEnd() : TextPos{};
    const int firstRow = std::max(0, dirty.top() / cellHeight_);
    const int lastRow = std::max(0, dirty.bottom() / cellHeight_);
    const std::uint64_t rows = RowCount();
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::uint64_t r = g.firstLine + static_cast<std::uint64_t>(row);
        if (r >= rows) break;
        painter.save();
        attempt([&] { PaintLine(painter, g, SpanOfRow(r), row * cellHeight_, dirty, selFrom, selTo); });
        painter.restore();
    }
    if (hasFocus() && caretShown_) {
        attempt([&] {
            const QPoint at = DevicePointOf(CaretPos());
            if (at.y() + cellHeight_ > 0 && at.y() < g.viewHeight) {
                // An inverting bar, visible on any colours.
                painter.setCompositionMode(QPainter::CompositionMode_Difference);
                painter.fillRect(QRect(at.x(), at.y(), std::max(1, qRound(dpr_)), cellHeight_), Qt::white);
            }
        });
    }
    if (failure && !paintFailureReported_) {
        paintFailureReported_ = true;
        // After the paint, through the application's guard, which shows the box.
        QTimer::singleShot(0, this, [failure] {
            if (auto* app = qobject_cast<TApplication*>(QCoreApplication::instance()))
                app->Guard([&] { std::rethrow_exception(failure); });
        });
    }
}

void TMemo::PaintLine(QPainter& painter, const MemoGeometry& g, const RowSpan& span, int y, const QRect& dirty,
                      TextPos selFrom, TextPos selTo) {
    // A row shows characters [span.begin, span.end) of its line, laid out as a
    // line of its own.
    const std::size_t line = span.line;
    if (span.end <= span.begin) return;
    const std::int64_t x0 = g.LineX(RowWidth(span));
    const std::int64_t left = dirty.left() - x0;
    const std::int64_t right = dirty.right() + 1 - x0;
    if (right <= 0) return;
    // Only the characters of the visible columns are decoded and looked at, so
    // a line of many megabytes costs no more than a short one.
    const std::size_t firstColumn = left > 0 ? static_cast<std::size_t>(left / unitWidth_) : 0;
    const std::size_t endColumn = static_cast<std::size_t>((right + unitWidth_ - 1) / unitWidth_);
    RowLayout layout = RowAtColumn(span, firstColumn);
    std::size_t c = layout.first + layout.columns->ByteAtColumn(firstColumn);  // a character of the line
    if (c >= span.end) return;
    std::size_t column = layout.ColumnOf(c);

    // Selected characters of this row: [selA, selB) of the line.
    std::size_t selA = 0, selB = 0;
    if (selFrom != selTo && line >= selFrom.line && line <= selTo.line) {
        const std::size_t a = line == selFrom.line ? selFrom.col : 0;
        const std::size_t z = line == selTo.line ? selTo.col : span.end;
        selA = std::clamp(a, span.begin, span.end);
        selB = std::clamp(z, span.begin, span.end);
    }
    const QPalette& pal = palette();
    const QColor textColor = ToQColor(font_.Color());
    const QColor selColor = pal.color(QPalette::Active, QPalette::HighlightedText);

    static thread_local std::vector<quint32> glyphs[2];
    static thread_local std::vector<QPointF> positions[2];
    static thread_local std::vector<ArtCell> art;
    for (int k = 0; k < 2; ++k) {
        glyphs[k].clear();
        positions[k].clear();
    }
    art.clear();
    // Underline and strike-out are drawn by the view, across the cells it
    // draws, in the colour of each stretch.
    struct Stretch {
        int left, right;
        bool selected;
    };
    static thread_local std::vector<Stretch> stretches;
    stretches.clear();
    const bool decorated = qfont_.underline() || qfont_.strikeOut();
    const int baseline = y + ascent_;
    // Window by window of a long line, until the visible columns are drawn;
    // the addresses of each are underlined last, over the text.
    struct Drawn {
        RowLayout layout;
        std::size_t from, to;
    };
    std::vector<Drawn> drawn;
    std::size_t linksFrom = c;
    while (true) {
        const LineColumns& columns = *layout.columns;
        const std::size_t stop = std::min(span.end, layout.End());
        for (; c < stop && column < endColumn; ++c) {
            const char16_t ch = layout.chars[c - layout.first];
            const std::size_t width = columns.Next(column, ch) - column;
            const int x = static_cast<int>(x0 + static_cast<std::int64_t>(column) * unitWidth_);
            const bool selected = c >= selA && c < selB;
            if (selected)
                painter.fillRect(QRect(x, y, static_cast<int>(width) * unitWidth_, cellHeight_),
                                 pal.color(QPalette::Active, QPalette::Highlight));
            column += width;
            if (decorated) {
                const int end = x + static_cast<int>(width) * unitWidth_;
                if (!stretches.empty() && stretches.back().right == x && stretches.back().selected == selected)
                    stretches.back().right = end;
                else
                    stretches.push_back(Stretch{x, end, selected});
            }
            if (ch == '\t' || ch == ' ') continue;
            // Block and frame pieces fill their cells, whatever encoding gave them.
            if (const unsigned char piece = CellArtByteOf(ch)) {
                const int cellWidth = static_cast<int>(width) * unitWidth_;
                if (!art.empty() && art.back().byte == piece && art.back().selected == selected &&
                    art.back().rect.width() == cellWidth && art.back().rect.x() + art.back().count * cellWidth == x)
                    ++art.back().count;
                else
                    art.push_back(ArtCell{QRect(x, y, cellWidth, cellHeight_), 1, piece, selected});
                continue;
            }
            glyphs[selected].push_back(GlyphOf(ch));
            positions[selected].push_back(QPointF(x, baseline));
        }
        drawn.push_back(Drawn{layout, linksFrom, c});
        if (c >= span.end || column >= endColumn) break;
        layout = RowAt(span, c, c + 1);
        linksFrom = c;
    }
    for (int k = 0; k < 2 && rawFont_.isValid(); ++k) {
        if (glyphs[k].empty()) continue;
        QGlyphRun run;
        run.setRawFont(rawFont_);
        run.setRawData(glyphs[k].data(), positions[k].data(), static_cast<int>(glyphs[k].size()));
        painter.setPen(k ? selColor : textColor);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const ArtCell& cell : art)
        DrawCellArtRun(painter, QRectF(cell.rect), cell.count, cell.byte, cell.selected ? selColor : textColor);
    for (const Stretch& stretch : stretches) {
        const QColor colour = stretch.selected ? selColor : textColor;
        const int width = stretch.right - stretch.left;
        if (qfont_.underline())
            painter.fillRect(QRect(stretch.left, baseline + underlineY_, width, lineWidth_), colour);
        if (qfont_.strikeOut())
            painter.fillRect(QRect(stretch.left, baseline - strikeOutY_, width, lineWidth_), colour);
    }
    for (const Drawn& d : drawn) PaintLinks(painter, span, x0, d.layout, d.from, d.to, y, selA, selB);
}

void TMemo::SetMenuCommands(QList<QAction*> items, QList<QAction*> encodings) {
    menuItems_ = std::move(items);
    encodingItems_ = std::move(encodings);
}

QMenu* TMemo::CreateContextMenu() {
    Q_EMIT MenuAboutToOpen();
    // The platform's text-field menu, in the program's language through Qt's
    // own translations of these entries.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MemoContextMenu"));
    auto add = [menu](const char* text, QKeySequence::StandardKey key, bool enabled) {
        QString label = QCoreApplication::translate("QWidgetTextControl", text);
        const QKeySequence seq(key);
        if (!seq.isEmpty()) label += QLatin1Char('\t') + seq.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        return action;
    };
    // A read-only field can neither undo, cut, paste nor delete.
    add("&Undo", QKeySequence::Undo, false);
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, false);
    QAction* copy = add("&Copy", QKeySequence::Copy, HasSelection());
    connect(copy, &QAction::triggered, this, &TMemo::CopyToClipboard);
    add("&Paste", QKeySequence::Paste, false);
    add("Delete", QKeySequence::UnknownKey, false);
    menu->addSeparator();
    const bool allSelected = cursor_.SelectionStart() == TextPos{} && cursor_.SelectionEnd() == document_.End();
    QAction* selectAll = add("Select All", QKeySequence::SelectAll, Text().CharCount() > 0 && !allSelected);
    connect(selectAll, &QAction::triggered, this, &TMemo::SelectAll);
    menu->addSeparator();
    if (!encodingItems_.isEmpty()) {
        // The encoding the files are read through: the window's commands.
        QMenu* encodings = menu->addMenu(tr("Кодировка"));
        encodings->setObjectName(QStringLiteral("EncodingMenu"));
        encodings->addActions(encodingItems_);
    }
    return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::OtherFocusReason);
    // Mouse events reach the view in viewport coordinates; a menu opened from
    // the keyboard is about no address.
    QMenu* menu = CreateViewMenu(event->reason() == QContextMenuEvent::Mouse ? event->pos() : QPoint(-1, -1));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace glintra

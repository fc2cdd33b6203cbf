// Drawing of the text view.
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <exception>
#include <algorithm>
#include <vector>

#include "core/text/codepages.h"
#include "platform/qt_font.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"

namespace glintra {

// A row of the view as the painter asks for it: the windows of its line, or
// the piece of a wrapped one, and its addresses.
class TMemo::SpanSource final : public RowSource {
public:
    SpanSource(const TMemo& memo, const RowSpan& span) : memo_(memo), span_(span) {}
    RowLayout At(std::size_t col, std::size_t to) const override { return memo_.RowAt(span_, col, to); }
    RowLayout AtColumn(std::size_t column) const override { return memo_.RowAtColumn(span_, column); }
    void Links(std::size_t from, std::size_t to, std::vector<std::pair<std::size_t, std::size_t>>& out) const override {
        for (const Link& link : memo_.LinksOf(span_.line, from, to)) out.emplace_back(link.begin, link.end);
    }

private:
    const TMemo& memo_;
    const RowSpan& span_;
};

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
    if (metrics_->Scale() != 1) {
        painter.scale(1 / metrics_->Scale(), 1 / metrics_->Scale());
        dirty = QRectF(QPointF(dirty.topLeft()) * metrics_->Scale(), QSizeF(dirty.size()) * metrics_->Scale()).toAlignedRect();
    }
    const MemoGeometry g = Geometry();
    // The selection is hidden while the view lacks the focus.
    const bool showSelection = hasFocus() && HasSelection();
    const TextPos selFrom = showSelection ? cursor_.SelectionStart() : TextPos{};
    const TextPos selTo = showSelection ? cursor_.SelectionEnd() : TextPos{};
    const int firstRow = std::max(0, dirty.top() / metrics_->CellHeight());
    const int lastRow = std::max(0, dirty.bottom() / metrics_->CellHeight());
    const std::uint64_t rows = RowCount();
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::uint64_t r = g.firstLine + static_cast<std::uint64_t>(row);
        if (r >= rows) break;
        painter.save();
        attempt([&] { PaintLine(painter, g, SpanOfRow(r), row * metrics_->CellHeight(), dirty, selFrom, selTo); });
        painter.restore();
    }
    if (hasFocus() && caretShown_) {
        attempt([&] {
            const QPoint at = DevicePointOf(CaretPos());
            if (at.y() + metrics_->CellHeight() > 0 && at.y() < g.viewHeight) {
                // An inverting bar, visible on any colours.
                painter.setCompositionMode(QPainter::CompositionMode_Difference);
                painter.fillRect(QRect(at.x(), at.y(), std::max(1, qRound(metrics_->Scale())), metrics_->CellHeight()), Qt::white);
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
    if (span.end <= span.begin) return;
    PaintedRow row;
    row.begin = span.begin;
    row.end = span.end;
    row.x = g.LineX(RowWidth(span));
    row.y = y;
    row.clipLeft = dirty.left();
    row.clipRight = dirty.right() + 1;
    // Selected characters of this row.
    const std::size_t line = span.line;
    if (selFrom != selTo && line >= selFrom.line && line <= selTo.line) {
        const std::size_t a = line == selFrom.line ? selFrom.col : 0;
        const std::size_t z = line == selTo.line ? selTo.col : span.end;
        row.selBegin = std::clamp(a, span.begin, span.end);
        row.selEnd = std::clamp(z, span.begin, span.end);
    }
    const QPalette& pal = palette();
    const LinePainter lines(*metrics_, PaintColours{ToQColor(font_.Color()), pal.color(QPalette::Active, QPalette::HighlightedText), pal.color(QPalette::Active, QPalette::Highlight)});
    lines.PaintRow(painter, SpanSource(*this, span), row);
}

}  // namespace glintra

// Addresses in the text: drawn underlined, opened by a single click, copied
// from the view's menu (tmemo_menu.cpp).
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <string>

#include "core/text/link_finder.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"

namespace glintra {

std::vector<TMemo::Link> TMemo::LinksOf(std::size_t line, std::size_t from, std::size_t to) const {
    return links_.Of(layout_, line, from, to);
}

std::optional<TMemo::Link> TMemo::LinkAt(QPoint point) const {
    const QPoint device = metrics_->Scale() == 1 ? point : QPoint(qRound(point.x() * metrics_->Scale()), qRound(point.y() * metrics_->Scale()));
    const std::optional<TextPos> cell = CellAt(device);
    if (!cell) return std::nullopt;
    for (Link& link : LinksOf(cell->line, cell->col, cell->col + 1))
        if (cell->col >= link.begin && cell->col < link.end) return std::move(link);
    return std::nullopt;
}

bool TMemo::OpenLink(const QString& url) {
    // The finder's own rule, so only what is underlined opens: never file: or
    // anything a handler could run. The address goes to the handler as one
    // argument, not through a shell.
    if (!IsOpenableAddress(url.toStdU16String())) return false;
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && QDesktopServices::openUrl(parsed);
}

}  // namespace glintra

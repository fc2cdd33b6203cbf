// Addresses in the text: drawn underlined, opened by a single click, copied
// from the view's menu, which also offers the window's commands on the view.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <string>

#include "core/link_finder.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"

namespace glintra {

std::vector<TMemo::Link> TMemo::LinksOf(std::size_t line, std::size_t from, std::size_t to) const {
    // Only the part of the line around [from, to) is looked at: an address that
    // touches it cannot reach further than the longest address. The rows of a
    // wrapped line ask one after another, so the addresses of a stretch around
    // them are found once.
    const std::size_t length = Text().LineLength(line);
    to = std::min(to, length);
    LinksFound& found = linksFound_;
    if (found.generation != document_.Generation() || found.line != line || from < found.from || to > found.to) {
        constexpr std::size_t kStretch = 16u << 10;  // either side of what is asked for
        const std::size_t from0 = from > kStretch ? from - kStretch : 0;
        const std::size_t to0 = std::min(length, to + kStretch);
        const std::size_t begin = from0 > kMaxLinkLength ? from0 - kMaxLinkLength : 0;
        const std::size_t end = std::min(length, to0 + kMaxLinkLength);
        const std::u16string_view chars = CharsOf(line, begin, end);
        found = LinksFound{document_.Generation(), line, from0, to0, {}};
        for (const FoundLink& link : FindLinks(chars, begin > 0, end < length)) {
            const std::size_t a = begin + link.begin, z = begin + link.end;
            if (z > from0 && a < to0) found.links.push_back(Link{line, a, z, QString::fromStdU16String(link.url)});
        }
    }
    std::vector<Link> links;
    for (const Link& link : found.links)
        if (link.end > from && link.begin < to) links.push_back(link);
    return links;
}

std::optional<TMemo::Link> TMemo::LinkAt(QPoint point) const {
    const QPoint device = dpr_ == 1 ? point : QPoint(qRound(point.x() * dpr_), qRound(point.y() * dpr_));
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

void TMemo::PaintLinks(QPainter& painter, const RowSpan& span, std::int64_t x0, const RowLayout& layout,
                       std::size_t from, std::size_t to, int y, std::size_t selA, std::size_t selB) {
    if (from >= to) return;
    const std::vector<Link> links = LinksOf(span.line, from, to);
    if (links.empty()) return;
    // Underlined in the text's colour, where the view draws an underlined font's line.
    const int thickness = lineWidth_;
    const int lineY = y + ascent_ + underlineY_;
    const QColor textColor = ToQColor(font_.Color());
    const QColor selColor = palette().color(QPalette::Active, QPalette::HighlightedText);
    for (const Link& link : links) {
        const std::size_t a = std::max(link.begin, from);
        const std::size_t z = std::min(link.end, to);
        // Runs of selected and unselected bytes get their own colours.
        std::size_t run = a;
        while (run < z) {
            const bool selected = run >= selA && run < selB;
            std::size_t stop = run + 1;
            while (stop < z && ((stop >= selA && stop < selB) == selected)) ++stop;
            const std::int64_t left = x0 + static_cast<std::int64_t>(layout.ColumnOf(run)) * unitWidth_;
            const std::int64_t right = x0 + static_cast<std::int64_t>(layout.ColumnOf(stop)) * unitWidth_;
            painter.fillRect(QRect(static_cast<int>(left), lineY, static_cast<int>(right - left), thickness),
                             selected ? selColor : textColor);
            run = stop;
        }
    }
}

QMenu* TMemo::CreateViewMenu(QPoint at) {
    QMenu* menu = CreateContextMenu();
    AddViewItems(menu, at);
    return menu;
}

void TMemo::AddViewItems(QMenu* menu, QPoint at) {
    // Between the field's items and the encoding submenu, which stays last.
    const QMenu* encodings = menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
    QAction* before = encodings ? encodings->menuAction() : nullptr;
    if (const std::optional<Link> link = LinkAt(at)) {
        auto* copyLink = new QAction(tr("Копировать адрес ссылки"), menu);
        copyLink->setObjectName(QStringLiteral("CopyLinkAddress"));
        menu->insertAction(before, copyLink);
        const QString url = link->url;
        connect(copyLink, &QAction::triggered, this, [url] { QApplication::clipboard()->setText(url); });
    }
    // Only what the window shows for this text (a hidden command is left out).
    for (QAction* item : menuItems_)
        if (item->isVisible()) menu->insertAction(before, item);
    if (before) menu->insertSeparator(before);
}

}  // namespace glintra

// The view's context menu: the field's items, the address under the pointer,
// the window's commands on the view, and the encoding submenu last.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include "platform/tmemo.h"

namespace glintra {

void TMemo::SetMenuCommands(QList<QAction*> items, QList<QAction*> encodings) {
    menuItems_ = std::move(items);
    encodingItems_ = std::move(encodings);
}

QMenu* TMemo::CreateContextMenu() { return BuildMenu(std::nullopt); }

QMenu* TMemo::CreateViewMenu(QPoint at) { return BuildMenu(at); }

QMenu* TMemo::BuildMenu(std::optional<QPoint> at) {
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
    if (at) {
        if (const std::optional<Link> link = LinkAt(*at)) {
            auto* copyLink = new QAction(tr("Копировать адрес ссылки"), menu);
            copyLink->setObjectName(QStringLiteral("CopyLinkAddress"));
            menu->addAction(copyLink);
            const QString url = link->url;
            connect(copyLink, &QAction::triggered, this, [url] { QApplication::clipboard()->setText(url); });
        }
        // Only what the window shows for this text (a hidden command is left out).
        for (QAction* item : menuItems_)
            if (item->isVisible()) menu->addAction(item);
        if (!encodingItems_.isEmpty()) menu->addSeparator();
    }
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

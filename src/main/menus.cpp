// The menu bar, the picture list it shares with the toolbar, and the toolbar.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "main/tform1.h"
#include "main/toolbar.h"
#include "platform/tapplication.h"
#include "platform/timagelist.h"

namespace glintra {

namespace {

// The pictures by index; the menus and the toolbar use the same indexes.
const char* const kPictureFiles[] = {
    ":/icons/img00-minus.svg",
    ":/icons/img01-left.svg",
    ":/icons/img02-picture.svg",
    ":/icons/img03-power.svg",
    ":/icons/img04-font.svg",
    ":/icons/img05-window.svg",
    ":/icons/img06-info.svg",
    ":/icons/img07-right.svg",
    ":/icons/img08-folder.svg",
    ":/icons/img09-plus.svg",
    ":/icons/img10-defaults.svg",
};

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->setStyle(TBarStyle::Instance());
    menu->setFont(QApplication::font("QMenu"));
    // Hints are for the toolbar; the open menu shows none.
    menu->setToolTipsVisible(false);
    return menu;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

void TForm1::CreateMenus() {
    QStringList files;
    for (const char* file : kPictureFiles) files << QString::fromLatin1(file);
    ImageList1 = new TImageList(files, QSize(24, 24), this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar belongs to the window, never to a desktop-wide global menu.
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setFont(QApplication::font("QMenuBar"));
    MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

    // An item: caption, hint (the toolbar's tooltip; never a status tip), picture
    // and handler. No shortcut and no access key: captions carry no "&".
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       const QString& hint, int picture, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("Hint", hint);
        if (!hint.isEmpty()) action->setToolTip(hint);
        action->setIcon(ImageList1->Icon(picture));
        action->setIconVisibleInMenu(true);
        action->setMenuRole(QAction::NoRole);
        // An error ends the command and reaches the error box here, before it
        // could unwind through Qt's own code.
        connect(action, &QAction::triggered, this,
                [this, handler] { TApplication::Instance()->Guard([&] { (this->*handler)(); }); });
        return action;
    };

    N1 = AddMenu(MainMenu1, "N1", tr("Файл"));
    N19 = item(N1, "N19", tr("Открыть"), tr("Открыть файл"), 8,
               &TForm1::N19Click);
    N20 = AddSeparator(N1, "N20");
    N23 = item(N1, "N23", tr("Выход"), tr("Выйти"), 3, &TForm1::N23Click);

    N40 = AddMenu(MainMenu1, "N40", tr("Вид"));
    N43 = item(N40, "N43", tr("Увеличить шрифт"), tr("Увеличить шрифт"), 9,
               &TForm1::N43Click);
    N44 = item(N40, "N44", tr("Уменьшить шрифт"), tr("Уменьшить шрифт"), 0,
               &TForm1::N44Click);
    N10 = AddSeparator(N40, "N10");
    N11 = item(N40, "N11", tr("Следующий файл"), tr("Следующий файл"), 7,
               &TForm1::N11Click);
    N21 = item(N40, "N21", tr("Предыдущий файл"), tr("Предыдущий файл"), 1,
               &TForm1::N21Click);

    N2 = AddMenu(MainMenu1, "N2", tr("Опции"));
    N6 = item(N2, "N6", tr("Шрифт"), tr("Выбрать шрифт"), 4, &TForm1::N6Click);
    N7 = AddSeparator(N2, "N7");
    N8 = item(N2, "N8", tr("Фон"), tr("Выбрать фон"), 2, &TForm1::N8Click);
    N9 = AddSeparator(N2, "N9");
    N12 = item(N2, "N12", tr("По умолчанию"), QString(), 10, &TForm1::N12Click);

    N3 = AddMenu(MainMenu1, "N3", tr("Справка"));
    N37 = item(N3, "N37", tr("О программе"), tr("О программе"), 6,
               &TForm1::N37Click);
}

void TForm1::CreateToolBar() {
    auto* bar = new TToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addToolBar(Qt::TopToolBarArea, bar);
    ToolBar1 = bar;

    // Five groups and Exit, left to right; gaps of 31 + 8 between groups, 33 + 8 before Exit.
    // Each entry names its widget and the field that keeps it: a gap of so many pixels, or
    // the button of a menu item.
    struct Item {
        const char* name;
        QWidget* TForm1::*gap;
        int width;
        QToolButton* TForm1::*button;
        QAction* TForm1::*menuItem;
    };
    // clang-format off
    static const Item kItems[] = {
        {"ToolButton4", &TForm1::ToolButton4, 8, nullptr, nullptr},
        {"ToolButton1", nullptr, 0, &TForm1::ToolButton1, &TForm1::N19},
        {"ToolButton2", &TForm1::ToolButton2, 31, nullptr, nullptr},
        {"ToolButton35", &TForm1::ToolButton35, 8, nullptr, nullptr},
        {"ToolButton6", nullptr, 0, &TForm1::ToolButton6, &TForm1::N43},
        {"ToolButton7", &TForm1::ToolButton7, 8, nullptr, nullptr},
        {"ToolButton8", nullptr, 0, &TForm1::ToolButton8, &TForm1::N44},
        {"ToolButton5", &TForm1::ToolButton5, 31, nullptr, nullptr},
        {"ToolButton32", &TForm1::ToolButton32, 8, nullptr, nullptr},
        {"ToolButton9", nullptr, 0, &TForm1::ToolButton9, &TForm1::N21},
        {"ToolButton10", &TForm1::ToolButton10, 8, nullptr, nullptr},
        {"ToolButton11", nullptr, 0, &TForm1::ToolButton11, &TForm1::N11},
        {"ToolButton18", &TForm1::ToolButton18, 31, nullptr, nullptr},
        {"ToolButton30", &TForm1::ToolButton30, 8, nullptr, nullptr},
        {"ToolButton12", nullptr, 0, &TForm1::ToolButton12, &TForm1::N6},
        {"ToolButton22", &TForm1::ToolButton22, 8, nullptr, nullptr},
        {"ToolButton13", nullptr, 0, &TForm1::ToolButton13, &TForm1::N8},
        {"ToolButton19", &TForm1::ToolButton19, 31, nullptr, nullptr},
        {"ToolButton28", &TForm1::ToolButton28, 8, nullptr, nullptr},
        {"ToolButton14", nullptr, 0, &TForm1::ToolButton14, &TForm1::N37},
        {"ToolButton3", &TForm1::ToolButton3, 33, nullptr, nullptr},
        {"ToolButton24", &TForm1::ToolButton24, 8, nullptr, nullptr},
        {"ToolButton16", nullptr, 0, &TForm1::ToolButton16, &TForm1::N23},
        {"ToolButton23", &TForm1::ToolButton23, 8, nullptr, nullptr},
    };
    // clang-format on
    for (const Item& item : kItems) {
        if (item.gap)
            this->*item.gap = bar->AddSeparator(item.name, item.width);
        else
            this->*item.button = bar->AddButton(item.name, this->*item.menuItem);
    }
}

void TForm1::N23Click() { close(); }

void TForm1::N37Click() { ShowAbout(); }

}  // namespace glintra

// What a screen reader hears of the main window: the view, the toolbar and the
// toolbar's overflow button carry names a person understands, and nothing a
// user can reach is nameless or named by its design name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <set>

#include "main/tform1.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

QString NameOf(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

void Walk(QAccessibleInterface* a, const std::function<void(QAccessibleInterface*)>& visit) {
    if (!a) return;
    visit(a);
    for (int i = 0; i < a->childCount(); ++i) Walk(a->child(i), visit);
}

}  // namespace

TEST(AccessibleNames, viewToolbarAndOverflowButton) {
    TForm1 form;
    form.show();
    QApplication::processEvents();
    auto* more = form.ToolBar1->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(NameOf(form.Memo1), test::Shown({"Текст файла", "File text"}));
    EXPECT_EQ(NameOf(form.ToolBar1), test::Shown({"Панель инструментов", "Toolbar"}));
    EXPECT_EQ(NameOf(more), test::Shown({"Другие кнопки", "More buttons"}));

    // Every control of these kinds has a name, and not its design name.
    const std::set<QAccessible::Role> controls = {QAccessible::EditableText, QAccessible::ToolBar,
                                                  QAccessible::CheckBox, QAccessible::PushButton,
                                                  QAccessible::ButtonMenu};
    Walk(QAccessible::queryAccessibleInterface(&form), [&](QAccessibleInterface* a) {
        if (!controls.count(a->role())) return;
        const QString name = a->text(QAccessible::Name);
        const QString designName = a->object() ? a->object()->objectName() : QString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << designName.toStdString();
        EXPECT_NE(name, designName) << designName.toStdString();
    });
}

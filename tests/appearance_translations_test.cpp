// Qt's own buttons follow the user's language; the program's texts stay Russian.
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>

#include "appearance_test_support.h"
#include "platform/confirm_box.h"
#include "platform/translations.h"

namespace glintra {
namespace {

// Declared first: runs before a translation is installed in this process.
TEST(QtTranslations, aLocaleWithoutTranslation_installsNothing) {
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(InstallQtTranslations(*qApp));
}

TEST(QtTranslations, onARussianDesktop_yesAndNoReadDaAndNet) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_TRUE(InstallQtTranslations(*qApp));
    QString yes, no, caption, text;
    test::WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text().remove('&');
        no = box->button(QMessageBox::No)->text().remove('&');
        caption = box->windowTitle();
        text = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(ConfirmYesNo(nullptr, QStringLiteral("Восстановить настройки по умолчанию?"),
                           QStringLiteral("Подтверждение")),
              IDNO);
    EXPECT_EQ(yes, "Да");
    EXPECT_EQ(no, "Нет");
    EXPECT_EQ(caption, "Подтверждение");
    EXPECT_EQ(text, "Восстановить настройки по умолчанию?");
}

}  // namespace
}  // namespace glintra

// The program's language follows the desktop's; Qt's own buttons follow the locale.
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
    // Set explicitly, so the result does not hang on the locale of the machine that runs the
    // tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(InstallQtTranslations(*qApp));
}

// ConfirmYesNo blocks until its box is answered, so the handler is registered before the call: it
// reads the texts while the box is up, then answers it.
TEST(QtTranslations, onARussianDesktop_yesAndNoReadDaAndNet) {
    // Looked for on disk first: a missing catalogue skips the test, while one that is there but
    // fails to install fails at the assertion below.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_TRUE(InstallQtTranslations(*qApp));
    QString yes, no, caption, text;
    test::WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Qt marks a button's shortcut letter with '&', which would spoil the comparison with the
        // bare word.
        yes = box->button(QMessageBox::Yes)->text().remove('&');
        no = box->button(QMessageBox::No)->text().remove('&');
        caption = box->windowTitle();
        text = box->text();
        // The click ends the box and gives the IDNO expected below; the texts are copied before
        // it, while the box is still up.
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

// Only the first entry counts: {"de", "ru"} is English and {"ru", "en"} Russian. Case is ignored,
// and "rue" shows that the whole language code is matched, not its first two letters. An empty
// list gives Russian.
TEST(UiLanguage, theDesktopsFirstLanguageDecides_CAndPosixAreRussian) {
    const struct {
        QStringList languages;
        UiLanguage expected;
    } cases[] = {
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, UiLanguage::Russian},
        {{"ru"}, UiLanguage::Russian},
        {{"RU-ru"}, UiLanguage::Russian},
        {{"C"}, UiLanguage::Russian},
        {{"POSIX"}, UiLanguage::Russian},
        {{}, UiLanguage::Russian},
        {{"en-US", "en-Latn-US", "en"}, UiLanguage::English},
        {{"de-DE", "de-Latn-DE", "de"}, UiLanguage::English},
        {{"uk-UA"}, UiLanguage::English},
        {{"rue"}, UiLanguage::English},  // Rusyn is not Russian
        {{"de", "ru"}, UiLanguage::English},
        {{"ru", "en"}, UiLanguage::Russian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(',').toStdString());
        EXPECT_EQ(UiLanguageFor(c.languages), c.expected);
    }
}

}  // namespace
}  // namespace glintra

// The program's language follows the desktop's, and Qt's own texts speak the
// program's language, whatever the locale.
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTranslator>
#include <memory>

#include "appearance_test_support.h"
#include "main/tform1.h"
#include "platform/confirm_box.h"
#include "platform/tmemo.h"
#include "platform/translations.h"

namespace glintra {
namespace {

// Looks for Qt's Russian base catalogue in the folder where Qt itself expects its translations.
// Tests that compare Qt's own Russian texts skip without it, so an uninstalled package is not
// reported as a failure.
bool QtHasRussian() { return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"); }

// Removes what it installed, so that each test sees only its own.
struct Installed {
    // Null when no translator was installed, as for English; otherwise this struct owns it and
    // deletes it.
    QTranslator* translator;
    ~Installed() {
        if (!translator) return;
        // This also runs when a failed ASSERT leaves the test early, because the struct lives in
        // the test's scope.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
};

TEST(QtTranslations, englishTakesNoneOfQtsEvenOnAGermanDesktop) {
    // With German as the default locale, code that chose the catalogue by locale would install a
    // German one. The UiLanguage argument alone must decide.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Installed qt{InstallQtTranslations(*qApp, UiLanguage::English)};
    // The default locale is shared by the whole process, so it is put back before the check.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(qt.translator, nullptr);
}

TEST(QtTranslations, russian_yesAndNoReadDaAndNet) {
    if (!QtHasRussian()) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    const Installed qt{InstallQtTranslations(*qApp, UiLanguage::Russian)};
    ASSERT_NE(qt.translator, nullptr);
    // Filled while the box is open and compared after the call, so the comparisons do not depend
    // on the box still existing.
    QString yes, no, caption, text;
    // Set up before ConfirmYesNo, which does not return until its box is answered. Capturing by
    // reference works because the box is answered while this function is still running.
    test::WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Button texts can carry a mnemonic mark; "&Да" has to compare equal to "Да".
        yes = box->button(QMessageBox::Yes)->text().remove('&');
        no = box->button(QMessageBox::No)->text().remove('&');
        caption = box->windowTitle();
        text = box->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    // The callback clicks No, so the result must be false.
    EXPECT_FALSE(ConfirmYesNo(nullptr, QStringLiteral("Восстановить настройки по умолчанию?"),
                              QStringLiteral("Подтверждение")));
    EXPECT_EQ(yes, "Да");
    EXPECT_EQ(no, "Нет");
    EXPECT_EQ(caption, "Подтверждение");
    EXPECT_EQ(text, "Восстановить настройки по умолчанию?");
}

TEST(UiLanguage, theDesktopsFirstLanguageDecides_CAndPosixAreRussian) {
    // Only the first entry counts: {"de", "ru"} is English although Russian follows. An empty
    // list, "C" and "POSIX" give Russian, and other languages give English. "RU-ru" shows that
    // case is ignored, and "rue" that the language code must match whole, not by its first two
    // letters.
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

TEST(UiLanguage, underCOrPosixLanguageIsIgnoredAsGettextDoes) {
    // The locale name is looked at first. If it is empty, C or POSIX, with or without a suffix
    // such as ".UTF-8" or "@euro", the result is Russian whatever the list says. Otherwise the
    // list decides by its first entry: "ru_RU.UTF-8" with "en-US" in front gives English.
    const struct {
        const char* messages;   // LC_ALL, else LC_MESSAGES, else LANG
        QStringList languages;  // Qt's list: LANGUAGE first
        UiLanguage expected;
    } cases[] = {
        {"C.UTF-8", {"en-US", "en"}, UiLanguage::Russian},
        {"C", {"en-US"}, UiLanguage::Russian},
        {"POSIX", {"de-DE"}, UiLanguage::Russian},
        {"C@euro", {"en"}, UiLanguage::Russian},
        {"", {"en"}, UiLanguage::Russian},  // none set: the C locale
        {"en_US.UTF-8", {"en-US", "en"}, UiLanguage::English},
        {"de_DE.UTF-8", {"de-DE", "de"}, UiLanguage::English},
        {"de_DE.UTF-8", {"ru-RU", "de-DE"}, UiLanguage::Russian},  // LANGUAGE=ru counts beyond C
        {"ru_RU.UTF-8", {"ru-RU"}, UiLanguage::Russian},
        {"ru_RU.UTF-8", {"en-US", "ru-RU"}, UiLanguage::English},
        {"ca_ES.UTF-8", {"ca-ES"}, UiLanguage::English},  // Catalan is no C
        {"CY", {"cy"}, UiLanguage::English},
    };
    for (const auto& c : cases) {
        // Names the failing row by both of its inputs, since several rows share a locale or a
        // list.
        SCOPED_TRACE(std::string(c.messages) + " " + c.languages.join(',').toStdString());
        EXPECT_EQ(UiLanguageFor(QByteArray(c.messages), c.languages), c.expected);
    }
}

// Run under each locale of the table in tests/CMakeLists.txt: the view's menu,
// the program's items and the text field's items Qt translates, is in the
// language the program speaks there, as the program installs its translations.
TEST(OneLanguage, theViewsMenuSpeaksOneLanguageInTheProgramsTextsAndQts) {
    const bool russian = !test::EnglishRun();
    // Only a Russian run needs the catalogue; an English run installs none and is never skipped.
    if (russian && !QtHasRussian()) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    EXPECT_EQ(SystemUiLanguage(), russian ? UiLanguage::Russian : UiLanguage::English);
    const Installed qt{InstallQtTranslations(*qApp, SystemUiLanguage())};
    // A translator must be there exactly when the program speaks Russian.
    EXPECT_EQ(qt.translator != nullptr, russian);
    TForm1 form;  // the view's menu holds the window's commands too
    // The caller owns the menu. Declared after the form, it is destroyed before it, and the
    // translator outlives both.
    std::unique_ptr<QMenu> menu(form.Memo1->CreateViewMenu(QPoint(1, 1)));
    QStringList labels;
    // Keeps the part before the tab, which separates the label from its shortcut, and drops the
    // mnemonic mark: "&Undo\tCtrl+Z" would become "Undo".
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) labels << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    // Comparing one joined string checks the order and the number of the entries as well as their
    // language.
    EXPECT_EQ(labels.join(u'|'), test::Shown({"Отменить действие|Вырезать|Копировать|Вставить|Удалить|Выделить всё|"
                                              "Переносить длинные строки|Центрировать текст целиком|"
                                              "Сохранить как изображение…|Копировать как изображение|Кодировка",
                                              "Undo|Cut|Copy|Paste|Delete|Select All|"
                                              "Wrap Long Lines|Centre Text as a Whole|"
                                              "Save as Picture…|Copy as Picture|Encoding"}));
}

}  // namespace
}  // namespace glintra

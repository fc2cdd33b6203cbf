// The window's commands on the view, as the user meets them in the view's
// menu: wrapping with its "used in this run" mark, the encoding submenu, the
// picture's save dialog and the clipboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <QMessageBox>
#include <QPushButton>
#include <unistd.h>

#include "core/layout/tfont.h"
#include "main/tform1.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// The order of the members matters: the form is destroyed before the folder its files lie in, and
// memo can refer to the form's view only because the form is declared first.
class MemoCommands : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test's body from running, so the tests can take a valid
    // folder and an active window for granted.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(test::ShowActive(form, 732, 480));
    }
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
    // Each call writes under a new name, f1.nfo, f2.nfo and so on, so that a second load in one
    // test is a different file and not the first one rewritten.
    std::string File(const std::string& bytes) {
        const std::string path = dir.path().toStdString() + "/f" + std::to_string(++files) + ".nfo";
        test::WriteFile(path, bytes);
        return path;
    }
    // Hidden files are listed too, so that a temporary file left behind by a save would show up in
    // the comparisons.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // Looks through the menu's own entries and not those of its submenus. Null means that the item
    // is not offered, which some tests expect.
    static QAction* Item(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }

    QTemporaryDir dir;
    int files = 0;
    TForm1 form;
    TMemo& memo = *form.Memo1;
};

TEST_F(MemoCommands, theViewMenuHoldsTheFieldsItemsThenTheWindowsCommands) {
    memo.SetText(TextBuffer::FromBytes("go to www.example.com now"));
    // The address begins at offset 6, after "go to ", so offset 8 lies inside it. That is what
    // brings CopyLinkAddress into the menu.
    const QPoint onLink = memo.PointOf(TextPos{0, 8}) + QPoint(1, memo.CellHeight() / 2);
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(onLink));
    QStringList names;
    // Separators are sorted out first, since they have no name either and would pass for the
    // field's items. A submenu is listed by the name of its menu, and an entry without a name
    // counts as one of the field's own.
    for (QAction* a : menu->actions())
        names << (a->isSeparator()                ? QStringLiteral("-")
                      : a->menu()                 ? a->menu()->objectName()
                      : a->objectName().isEmpty() ? QStringLiteral("field")
                                                  : a->objectName());
    EXPECT_EQ(names.join(u'|'), QStringLiteral("field|-|field|field|field|field|-|field|-|CopyLinkAddress|WordWrap|"
                                               "CentreAsWhole|-|SavePicture|CopyPicture|-|EncodingMenu"));
    // The items take the view's states when a menu opens.
    EXPECT_TRUE(Item(menu.get(), "SavePicture")->isEnabled());
    // With no text there is nothing to draw, so both picture items must be off in the next menu.
    memo.SetText(TextBuffer());
    // These states are set on the view and not through a menu, so the new menu can only have its
    // ticks from the view.
    memo.SetWordWrap(true);
    memo.SetEncoding(EncodingChoice::Utf8);
    std::unique_ptr<QMenu> empty(memo.CreateViewMenu(QPoint(1, 1)));
    EXPECT_FALSE(Item(empty.get(), "SavePicture")->isEnabled());
    EXPECT_FALSE(Item(empty.get(), "CopyPicture")->isEnabled());
    EXPECT_TRUE(Item(empty.get(), "WordWrap")->isChecked());
    EXPECT_EQ(Item(empty.get(), "FileInformation"), nullptr);  // no record
    QStringList checked;
    for (QAction* a : empty->findChild<QMenu*>(QStringLiteral("EncodingMenu"))->actions())
        if (a->isChecked()) checked << a->text();
    // Comparing the whole list also proves that no second page is ticked beside the chosen one.
    EXPECT_EQ(checked, QStringList{QStringLiteral("UTF-8")});
}

TEST_F(MemoCommands, wrapMenuItemTurnsWrappingOnAndOffAndCountsAsUsed) {
    std::string words;
    // One line of 2000 words with 6 characters each, 12000 in all. Wrapped, it needs far more rows
    // than the view can show; unwrapped, it is a single row. The range of the vertical scroll bar
    // therefore tells which of the two is in force.
    for (int i = 0; i < 2000; ++i) words += "word" + std::to_string(i % 10) + " ";
    memo.SetText(TextBuffer::FromBytes(words));
    memo.SetWordWrap(true);
    memo.SetWordWrap(false);
    EXPECT_FALSE(form.WordWrapUsed());  // only the menu item counts
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(QPoint(1, 1)));
    QAction* item = Item(menu.get(), "WordWrap");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), test::Shown({"Переносить длинные строки", "Wrap Long Lines"}));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_TRUE(form.WordWrapUsed());
    EXPECT_GT(memo.verticalScrollBar()->maximum(), 0);
    // A fresh menu, to see that its tick comes from the view's new state. Triggering the ticked
    // item then has to turn wrapping off.
    std::unique_ptr<QMenu> again(memo.CreateViewMenu(QPoint(1, 1)));
    QAction* on = Item(again.get(), "WordWrap");
    EXPECT_TRUE(on->isChecked());
    on->trigger();
    EXPECT_FALSE(memo.WordWrap());
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0);
}

TEST_F(MemoCommands, centreMenuItemTurnsCentringAsAWholeOnAndOffAndCountsAsUsed) {
    // The two lines differ in length on purpose: centred as one block they begin at the same x,
    // while centring each line by itself would set them apart.
    memo.SetText(TextBuffer::FromBytes("short\r\na longer line\r\n"));
    memo.SetCentreAsWhole(true);
    memo.SetCentreAsWhole(false);
    EXPECT_FALSE(form.CentreAsWholeUsed());  // only the menu item counts
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(QPoint(1, 1)));
    QAction* item = Item(menu.get(), "CentreAsWhole");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), test::Shown({"Центрировать текст целиком", "Centre Text as a Whole"}));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(memo.CentreAsWhole());
    EXPECT_TRUE(form.CentreAsWholeUsed());
    EXPECT_EQ(memo.PointOf(TextPos{0, 0}).x(), memo.PointOf(TextPos{1, 0}).x());
    std::unique_ptr<QMenu> again(memo.CreateViewMenu(QPoint(1, 1)));
    QAction* on = Item(again.get(), "CentreAsWhole");
    EXPECT_TRUE(on->isChecked());
    on->trigger();
    EXPECT_FALSE(memo.CentreAsWhole());
}

// The user's path: right-click, "Кодировка", a page; the shown file is read
// again at once, at the same line, and the next file follows the choice.
TEST_F(MemoCommands, encodingMenuSwitchesTheShownFileAndTheNextOnes) {
    std::string cyrillic;  // Windows-1251, shown while DOS (CP437) is chosen
    for (int i = 0; i < 100; ++i) cyrillic += "\xCF\xF0\xE8\xE2\xE5\xF2 " + std::to_string(i) + "\r\n";
    memo.SetEncoding(EncodingChoice::Cp437);
    memo.LoadFromFile(File(cyrillic));
    // A place well down the file, which reading it again must keep.
    memo.verticalScrollBar()->setValue(40);
    EXPECT_NE(memo.LineText(40), QStringLiteral("Привет 40"));
    // Opens the menu by a real right-click event and walks it by keys, so the whole way from the
    // view to the command is covered. A failed ASSERT in here leaves only the lambda, and the test
    // goes on with its next line.
    auto choose = [&](const QString& label) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), memo.viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(memo.viewport(), &event);
        // The menu may be deleted once it closes. The QPointer then turns null instead of
        // dangling, and the wait at the end accepts either a null or a hidden menu.
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QMenu* encodings = menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
        ASSERT_NE(encodings, nullptr);
        ASSERT_EQ(encodings->title(), test::Shown({"Кодировка", "Encoding"}));
        QStringList labels;
        QAction* wanted = nullptr;
        for (QAction* a : encodings->actions()) {
            labels << a->text();
            if (a->text() == label) wanted = a;
        }
        // Both calls come while a page is chosen, CP437 first and 1251 after it, so the first
        // entry is the plain "Automatic" without the name of a detected page.
        EXPECT_EQ(labels.join(u'|'),
                  test::Shown({"Автоматически|DOS (CP437)|DOS, кириллица (CP866)|DOS, западноевропейская (CP850)|"
                               "Amiga, Latin-1 (ISO 8859-1)|Windows, кириллица (1251)|"
                               "Windows, западноевропейская (1252)|Unix, кириллица (KOI8-R)|UTF-8|UTF-16",
                               "Automatic|DOS (CP437)|DOS, Cyrillic (CP866)|DOS, Western European (CP850)|"
                               "Amiga, Latin-1 (ISO 8859-1)|Windows, Cyrillic (1251)|"
                               "Windows, Western European (1252)|Unix, Cyrillic (KOI8-R)|UTF-8|UTF-16"}));
        ASSERT_NE(wanted, nullptr);
        // Up wraps to the last entry, Right opens it, Down walks to the page.
        QTest::keyClick(menu, Qt::Key_Up);
        // This relies on the encoding submenu being the last entry of the view's menu. An item
        // added below it would need another way to get here.
        ASSERT_EQ(menu->activeAction(), encodings->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return encodings->isVisible(); }));
        // There are ten entries, so twelve steps are enough to reach any of them, and the limit
        // ends the loop if the wanted one never becomes active.
        for (int k = 0; encodings->activeAction() != wanted && k < 12; ++k) QTest::keyClick(encodings, Qt::Key_Down);
        ASSERT_EQ(encodings->activeAction(), wanted);
        QTest::keyClick(encodings, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->isVisible(); }));
    };
    EXPECT_FALSE(form.EncodingChosen());
    choose(test::Shown({"Windows, кириллица (1251)", "Windows, Cyrillic (1251)"}));
    EXPECT_TRUE(form.EncodingChosen());
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Cp1251);
    // The file was read again without a new load, and the line that was at the top is still there.
    EXPECT_EQ(memo.FirstVisibleLine(), 40u);
    EXPECT_EQ(memo.LineText(40), QStringLiteral("Привет 40"));
    // The same bytes make sense both ways. In 1251, which still holds for this new file, 0x82 is a
    // low quotation mark and EF EE EA E0 spell "пока". In CP437, which Automatic picks below, 0x82
    // is é and the four bytes are ∩εΩα.
    memo.LoadFromFile(File("r\x82sum\x82 \xEF\xEE\xEA\xE0"));
    EXPECT_EQ(memo.LineText(0), QStringLiteral("r‚sum‚ пока"));
    choose(test::Shown({"Автоматически", "Automatic"}));
    EXPECT_EQ(memo.LineText(0), QStringLiteral("résumé ∩εΩα"));
}

// While Automatic is chosen, its item names what it picked for the shown
// file, for a screen reader too; a chosen page leaves it plain.
TEST_F(MemoCommands, automaticEncodingItemNamesWhatItPicked) {
    // Builds a new menu at each call, because the caption depends on the file shown at that
    // moment. It returns the text of the first entry together with the name a screen reader gets
    // for it, or two empty strings if there is no encoding menu, which no expected caption
    // matches.
    auto automatic = [&] {
        std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
        QMenu* encodings = menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
        if (!encodings) return std::make_pair(QString(), QString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(encodings);
        const QString spoken = iface && iface->childCount() > 0 ? iface->child(0)->text(QAccessible::Name) : QString();
        return std::make_pair(encodings->actions().front()->text(), spoken);
    };
    EXPECT_EQ(automatic().first, test::Shown({"Автоматически", "Automatic"}));  // no file yet
    struct Row {
        const char* name;
        std::string bytes;
        test::Text caption;
    };
    // A MacBinary file begins with a header of 128 bytes. Byte 1 holds the length of the file name
    // and the name itself begins at byte 2, here 4 and "A.NF".
    std::string macBinary(128, '\0');
    macBinary[1] = 4;
    macBinary.replace(2, 4, "A.NF");
    // The last byte of the data fork's length, which is stored high byte first: 5, for the "fork"
    // and line feed that follow the header. The zeros and "resource" lie beyond the data.
    macBinary[86] = 5;
    macBinary += "fork\n" + std::string(10, '\0') + "resource";
    // The row with zero bytes states its length, 12, because a string made from the bare literal
    // would end at the first zero.
    const Row rows[] = {
        {"CP437 art", "\xC9\xCD\xBB \xDB\xB2\xB1 Release\r\n", {"Автоматически: DOS (CP437)", "Automatic: DOS (CP437)"}},
        {"UTF-8", "Sk\xC3\xB6vde\n", {"Автоматически: UTF-8", "Automatic: UTF-8"}},
        {"CP866", "\x92\xA5\xE2\xE0\xA8\xE1 v2.0", {"Автоматически: DOS, кириллица (CP866)", "Automatic: DOS, Cyrillic (CP866)"}},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4 \xD7\xD3\xC5\xCD", {"Автоматически: Unix, кириллица (KOI8-R)", "Automatic: Unix, Cyrillic (KOI8-R)"}},
        // The repairs of damage in transit are named: ╔══╗ ║█▓▒░║ ╚══╝ decoded as Latin-1 and saved as UTF-8,
        {"CP437 via Latin-1 as UTF-8",
         "\xC3\x89\xC3\x8D\xC3\x8D\xC2\xBB\r\n\xC2\xBA\xC3\x9B\xC2\xB2\xC2\xB1\xC2\xB0\xC2\xBA\r\n\xC3\x88\xC3\x8D\xC3\x8D\xC2\xBC\r\n",
         {"Автоматически: DOS (CP437) из UTF-8", "Automatic: DOS (CP437) from UTF-8"}},
        // line ends converted twice, zeros before the breaks, a MacBinary file.
        {"CR CR LF", "\xC9\xCD\xBB \xDB\xB2\xB1 Release\r\r\nsecond\r\r\n", {"Автоматически: DOS (CP437), строки исправлены", "Automatic: DOS (CP437), line ends repaired"}},
        {"zeros before breaks", std::string("\xC9\xCD\xBB x\0\r\ny\0\r\n", 12), {"Автоматически: DOS (CP437), нулевые байты убраны", "Automatic: DOS (CP437), zero bytes removed"}},
        {"MacBinary", macBinary, {"Автоматически: DOS (CP437), из MacBinary", "Automatic: DOS (CP437), from MacBinary"}},
    };
    // The encoding is never set before this loop, so every row is read under Automatic and the
    // caption shows what was detected for that row alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        memo.LoadFromFile(File(r.bytes));
        const auto [shown, spoken] = automatic();
        EXPECT_EQ(shown, test::Shown(r.caption));
        EXPECT_EQ(spoken, shown);
    }
    memo.ChooseEncoding(EncodingChoice::Cp437);
    EXPECT_EQ(automatic().first, test::Shown({"Автоматически", "Automatic"}));
}

TEST_F(MemoCommands, copyPictureIsThePictureOfTheView) {
    memo.SetText(TextBuffer::FromBytes("\xC9\xCD\xCD Glintra \xCD\xBB\r\nsecond"));
    // Drawn at scale 1 before the copy, as the measure for what the clipboard must hold.
    const QImage picture = memo.Picture(1);
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(QPoint(1, 1)));
    Item(menu.get(), "CopyPicture")->trigger();
    // PNG bytes, encoded at the copy (see memo_picture_test).
    const QByteArray png = QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
    // Images of different formats never compare equal, and a decoded PNG may come in another one,
    // so it is converted before the comparison.
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(MemoCommands, pictureSaveDialogOffersTheShownFilesNameAndTheScale) {
    const std::string nfo = Path("release.nfo");
    test::WriteFile(nfo, "\xDB\xDB hello \xDB\xDB");
    memo.LoadFromFile(nfo);
    QString offered;
    // The handler must be in place before SavePictureAs is called, which runs the dialog and
    // returns only when that is closed.
    test::WhenModalAppears([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read before the handler types its own name into the same field.
        offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        ASSERT_EQ(dialog->nameFilters().size(), 2);
        // Each filter stands for a scale, and the second one gives the picture at scale 2. The
        // size of the saved image is checked against PlanPicture(2) for this reason.
        dialog->selectNameFilter(dialog->nameFilters()[1]);
        // Typed into the name field: selectFile() races the dialog's folder listing,
        // which may put the offered name back before the dialog is accepted.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(Path("big.png")));
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form.SavePictureAs();
    // The suffix is added to the whole name, so the offer keeps the .nfo and differs from the
    // shown file.
    EXPECT_EQ(offered, QStringLiteral("release.nfo.png"));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(Path("big.png"))));
    EXPECT_EQ(image.size(), QSize(static_cast<int>(memo.PlanPicture(2).width), static_cast<int>(memo.PlanPicture(2).height)));
    // Only the text and the picture are there: the save left no temporary file behind.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("big.png"), QStringLiteral("release.nfo")}));
}

TEST_F(MemoCommands, aPictureIsNeverSavedOverTheShownFile) {
    const std::string nfo = Path("release.nfo");
    const std::string text = "\xDB\xDB hello \xDB\xDB";
    test::WriteFile(nfo, text);
    // A symbolic and a hard link give the shown file two more names. Comparing paths as text would
    // catch only the first of the three, so the check has to recognise the file itself.
    ASSERT_EQ(::symlink(nfo.c_str(), Path("link.png").c_str()), 0);
    ASSERT_EQ(::link(nfo.c_str(), Path("hard.png").c_str()), 0);
    memo.LoadFromFile(nfo);
    for (const char* name : {"release.nfo", "link.png", "hard.png"}) {
        SCOPED_TRACE(name);
        // The name typed into the dialog, its question whether to replace the
        // file answered yes, and the box that tells why nothing was written.
        QString told;
        // Three modals follow one another: the dialog, its question and the error box. Each
        // handler sets up the next one before it accepts or clicks, since that call may not return
        // until the next modal has been answered.
        test::WhenModalAppears([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(Path(name)));
            test::WhenModalAppears(
                [&](QWidget* question) {
                    auto* box = qobject_cast<QMessageBox*>(question);
                    ASSERT_NE(box, nullptr);
                    test::WhenModalAppears(
                        [&](QWidget* error) {
                            if (auto* errorBox = qobject_cast<QMessageBox*>(error)) told = errorBox->text();
                            // Closed whatever kind of modal it is, so that the command can return.
                            // If it was no message box, told stays empty and the checks below
                            // fail.
                            error->close();
                        },
                        5000, question);
                    // Even a yes to replacing the file must not let the picture be written.
                    box->button(QMessageBox::Yes)->click();
                },
                5000, dialog);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        TApplication::Instance()->Guard([&] { form.SavePictureAs(); });
        EXPECT_TRUE(told.contains(QString::fromStdString(Path(name)))) << told.toStdString();
        // The user has to be told the reason as well as the path, in the language of the run.
        EXPECT_TRUE(told.contains(test::EnglishRun() ? QStringLiteral("it is the file shown") : QStringLiteral("показанный файл")))
            << told.toStdString();
        // Reading the file by its first name covers the links too, since a write through either of
        // them would have changed these same bytes.
        QFile shown(QString::fromStdString(nfo));
        ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
        EXPECT_EQ(shown.readAll().toStdString(), text);
        // The same three names as before the attempt: no link was removed and no partly written
        // picture was left.
        EXPECT_EQ(Files(), (QStringList{QStringLiteral("hard.png"), QStringLiteral("link.png"), QStringLiteral("release.nfo")}));
    }
}

TEST_F(MemoCommands, pictureSaveDialogIsOpenedOnlyAfterTheMenuHasClosed) {
    memo.SetText(TextBuffer::FromBytes("text"));
    bool shown = false;
    test::WhenModalAppears([&](QWidget* modal) {
        shown = true;
        // Cancelled by name, which needs no cast from the plain QWidget the handler is given.
        QMetaObject::invokeMethod(modal, "reject");
    });
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(QPoint(1, 1)));
    Item(menu.get(), "SavePicture")->trigger();
    // Had the dialog been opened inside trigger(), the handler would have run before trigger()
    // returned and shown would be true. It opens later from the event loop, which the wait below
    // runs.
    EXPECT_FALSE(shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }));
    // A cancelled dialog writes nothing, not even an empty file under the offered name.
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace

// A file's SAUCE record in the view: its text left out of the view, the File
// Information item only while the shown file has a record, and the box.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "main/tform1.h"
#include "platform/sauce_box.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// The resize both fills and cuts, so the result has exactly `size` bytes: "Logo" padded to 35
// gains 31 blanks, and a longer text loses its tail. That keeps each field after it at its fixed
// offset in the record.
std::string Padded(std::string text, std::size_t size, char pad = ' ') {
    text.resize(size, pad);
    return text;
}

std::string Record(const std::string& title, const std::string& author, const std::string& group, const std::string& date,
                   int comments, const std::string& font) {
    // The fields must follow in this order, as the record has no separators. The text part takes 7
    // + 35 + 20 + 20 + 8 = 90 bytes; the 14, 1, 1 and 22 bytes added below bring the record to
    // 128.
    std::string r = "SAUCE00" + Padded(title, 35) + Padded(author, 20) + Padded(group, 20) + Padded(date, 8);
    // The explicit length 14 is needed because the literal holds zero bytes; built from the
    // pointer alone, the string would end after its first byte.
    r += std::string("\x10\x00\x00\x00\x01\x00\x50\x00\x19\x00\x00\x00\x00\x00", 14);
    r += static_cast<char>(comments);
    r += '\x00';
    // The font name is filled with zero bytes, unlike the text fields before it, which are filled
    // with blanks.
    r += Padded(font, 22, '\0');
    return r;
}

class MemoSauce : public ::testing::Test {
protected:
    // The item is the window's command, in the view's menu.
    void SetUp() override { ASSERT_TRUE(test::ShowActive(form, 732, 480)); }
    // Writes the bytes under a new name at each call (1.nfo, 2.nfo and so on), so a later load
    // does not meet a path used before.
    std::string File(const std::string& bytes) {
        const std::string path = dir.filePath(QString::number(++count) + ".nfo").toStdString();
        test::WriteFile(path, bytes);
        return path;
    }
    // Searches by object name, as the item's text depends on the language. Null means the menu has
    // no such item, which the test below also expects for a file without a record.
    QAction* InfoItem(QMenu& menu) {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String("FileInformation")) return a;
        return nullptr;
    }
    QTemporaryDir dir;
    int count = 0;
    TForm1 form;
    // Bound to the form's own view, so it must stay declared after `form`, which has to exist
    // first.
    TMemo& memo = *form.Memo1;
};

TEST_F(MemoSauce, theItemComesAndGoesWithTheRecordAndOpensTheBox) {
    const std::string art = "\xDB\xDB\xDB Logo\r\n";
    // The text is followed by the 0x1A byte and then the record; neither of them may show up in
    // the view's text.
    memo.LoadFromFile(File(art + "\x1A" + Record("Logo", "Artist", "Group", "20261225", 0, "IBM VGA")));
    EXPECT_EQ(memo.Text().NormalisedText(), art);
    ASSERT_TRUE(memo.Sauce());
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(QPoint(1, 1)));
    QAction* info = InfoItem(*menu);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), test::Shown({"Сведения о файле…", "File Information…"}));
    EXPECT_TRUE(info->isEnabled());
    // A screen reader hears the item by its text.
    menu->show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu.get());
    ASSERT_NE(a, nullptr);
    bool named = false;
    for (int i = 0; i < a->childCount(); ++i)
        named |= a->child(i)->text(QAccessible::Name) == test::Shown({"Сведения о файле…", "File Information…"});
    EXPECT_TRUE(named);
    menu->hide();

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    // Set up before the trigger, so that it is waiting when the box opens. It copies what it sees
    // into the locals above, because the box is gone by the time they are checked. An ASSERT in
    // here leaves just the lambda; `text` then stays empty and the wait below fails.
    test::WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modal = box->windowModality() == Qt::ApplicationModal;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    info->trigger();  // queued: the box opens once the menu is gone
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }));
    EXPECT_TRUE(modal);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(title, test::Shown({"Сведения о файле", "File Information"}));
    EXPECT_EQ(text, SauceSummary(*memo.Sauce()));
    EXPECT_TRUE(text.contains(u"Artist"));
    // Lets the closing of the box run to its end before the check that no modal window is left.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A file without one, and a text set by the program, offer no item.
    memo.LoadFromFile(File("plain\r\n"));
    EXPECT_FALSE(memo.Sauce());
    std::unique_ptr<QMenu> plain(memo.CreateViewMenu(QPoint(1, 1)));
    EXPECT_EQ(InfoItem(*plain), nullptr);
    // Here the record follows the text with no 0x1A between them, and it is still found. It also
    // gives the view a record again, so that the SetText below has one to drop.
    memo.LoadFromFile(File(art + Record("x", "", "", "", 0, "")));
    ASSERT_TRUE(memo.Sauce());
    memo.SetText(TextBuffer::FromBytes("set"));
    EXPECT_FALSE(memo.Sauce());
}

TEST(SauceSummary, blankFieldsLeftOutTextsAsCp437DateInTheProgramsLanguage) {
    // CP437: 0x8E is Ä, 0xDB a full block, 0x01 a smiling face.
    std::string bytes =
        "x\x1A"
        "COMNT" +
        Padded("", 64) + Padded("  \x01 first line", 64) + Padded("", 64) +
        Padded("second", 64) + Padded("   ", 64) +
        Record("\x8E\xDB Title", "   ", "", "20261225", 5, "IBM VGA");
    // The comment block is "COMNT" and five lines of 64 bytes, matching the count 5 in the record.
    // The blank first and last lines are to be dropped, while the blank line between the texts and
    // the indent of the first text stay.
    std::optional<SauceRecord> r = ParseSauce(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(SauceSummary(*r), test::Shown({"Название: Ä█ Title\n"
                                             "Дата: пятница, 25 декабря 2026 г.\n"
                                             "Комментарий:\n"
                                             "  ☺ first line\n"
                                             "\n"
                                             "second\n"
                                             "Шрифт: IBM VGA",
                                             "Title: Ä█ Title\n"
                                             "Date: Friday, December 25, 2026\n"
                                             "Comment:\n"
                                             "  ☺ first line\n"
                                             "\n"
                                             "second\n"
                                             "Font: IBM VGA"}));
    // A date that names no day is shown as written; a record of blanks says nothing.
    r = ParseSauce(Record("", "Artist", "Group", "1996", 0, ""));
    ASSERT_TRUE(r);
    EXPECT_EQ(SauceSummary(*r), test::Shown({"Автор: Artist\nГруппа: Group\nДата: 1996", "Author: Artist\nGroup: Group\nDate: 1996"}));
    // With each field blank no label is written either, so the summary is empty rather than a list
    // of bare headings.
    r = ParseSauce(Record("", "", "", "", 0, ""));
    ASSERT_TRUE(r);
    EXPECT_EQ(SauceSummary(*r), "");
}

}  // namespace

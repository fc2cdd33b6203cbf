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
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "main/tform1.h"
#include "platform/sauce_box.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// Builds SAUCE records byte by byte and checks what the program reads out of them. Record joins
// fixed-width fields made by Padded and Le, taking the numeric ones from a Type. The window test
// writes such bytes to a file, loads it into the memo and follows the record to the menu item and
// the box. The SauceSummary tests hand the bytes straight to ParseSauce and compare the whole
// summary in Russian or English. SetUp shows the window before a menu is made, and the box's
// answer is arranged before the item is triggered.
std::string Padded(std::string text, std::size_t size, char pad = ' ') {
    text.resize(size, pad);
    return text;
}

// The type fields of a record: an ASCII text of 80 by 25 unless told.
struct Type {
    // The table rows further down fill these members by position, so their order must not change.
    // Record cuts dataType, fileType and flags to one byte, and columns and rows to two, so a
    // larger value would lose its high bits.
    int dataType = 1;
    int fileType = 0;
    int columns = 80;  // TInfo1
    int rows = 25;     // TInfo2
    int flags = 0;
    // Only the BinaryText row sets this, because its number of rows follows from the size. File
    // type 40 stands for 80 columns; at two bytes a cell a row takes 160 bytes, and 4800 / 160
    // gives 30 rows.
    std::uint32_t fileSize = 16;
};

// Low byte first, as the record stores its numbers: Le(640, 2) gives 80 02. Ask for 4 bytes at
// most, since a 32-bit value can't be shifted by 32.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
    return out;
}

// The widths are fixed, so the parts add up to 128 bytes: 90 up to the date, 4 for the size, 2 for
// the types, 8 for the type numbers, 2 for comment count and flags, 22 for the font. A text that
// is too long is cut by Padded and can't push the later fields along. The comment lines are not
// written here; a caller with a count above 0 puts them in front.
std::string Record(const std::string& title, const std::string& author, const std::string& group, const std::string& date,
                   int comments, const std::string& font, const Type& type = {}) {
    std::string r = "SAUCE00" + Padded(title, 35) + Padded(author, 20) + Padded(group, 20) + Padded(date, 8);
    r += Le(type.fileSize, 4);
    r += static_cast<char>(type.dataType);
    r += static_cast<char>(type.fileType);
    // The four zero bytes keep the places of two more type numbers that no test here uses; without
    // them the comment count, flags and font would sit at the wrong offsets.
    r += Le(static_cast<std::uint32_t>(type.columns), 2) + Le(static_cast<std::uint32_t>(type.rows), 2) + Le(0, 4);
    r += static_cast<char>(comments);
    r += static_cast<char>(type.flags);
    // The font is filled up with zero bytes where the other texts get blanks, so both kinds of
    // padding have to vanish from the summary.
    r += Padded(font, 22, '\0');
    return r;
}

class MemoSauce : public ::testing::Test {
protected:
    // The item is the window's command, in the view's menu.
    void SetUp() override { ASSERT_TRUE(test::ShowActive(form, 732, 480)); }
    // The counter gives each call a new name (1.nfo, then 2.nfo), so a later load can't meet an
    // earlier file's bytes.
    std::string File(const std::string& bytes) {
        const std::string path = dir.filePath(QString::number(++count) + ".nfo").toStdString();
        test::WriteFile(path, bytes);
        return path;
    }
    // Searches by object name because the item's text changes with the language. nullptr is a
    // proper answer: the test takes it as proof that the item is left out.
    QAction* InfoItem(QMenu& menu) {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String("FileInformation")) return a;
        return nullptr;
    }
    QTemporaryDir dir;
    int count = 0;
    TForm1 form;
    // Bound to the form's own memo, so it must stay declared after form: members are built in that
    // order.
    TMemo& memo = *form.Memo1;
};

TEST_F(MemoSauce, theItemComesAndGoesWithTheRecordAndOpensTheBox) {
    const std::string art = "\xDB\xDB\xDB Logo\r\n";
    // The 0x1A byte ends the text and must not show. The record claims 16 bytes while the text has
    // 10, and the view is still expected to hold exactly the text.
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
    // Registered before the trigger, since a modal box waits for its answer. A failed ASSERT in
    // here leaves just the lambda, not the test; if the window is no QMessageBox, text stays empty
    // and the wait below fails.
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
    // Ties the box to SauceSummary only; the wording itself is checked by the tests further down.
    EXPECT_EQ(text, SauceSummary(*memo.Sauce()));
    EXPECT_TRUE(text.contains(u"Artist"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A file without one, and a text set by the program, offer no item.
    memo.LoadFromFile(File("plain\r\n"));
    EXPECT_FALSE(memo.Sauce());
    std::unique_ptr<QMenu> plain(memo.CreateViewMenu(QPoint(1, 1)));
    EXPECT_EQ(InfoItem(*plain), nullptr);
    // Loads a record again, as the plain file has already cleared the first one and SetText would
    // have nothing to remove. This one follows the text without a 0x1A byte and must be found all
    // the same.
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
    // The count of 5 in the record must match the five 64-byte lines after COMNT, as the block is
    // found by counting back from the record: 5 + 5 * 64 = 325 bytes.
    std::optional<SauceRecord> r = ParseSauce(bytes);
    ASSERT_TRUE(r);
    // Author and group are blank and get no line. Of the five comment lines the blank first and
    // last go, while the blank one in the middle and the two leading spaces stay.
    EXPECT_EQ(SauceSummary(*r), test::Shown({"Название: Ä█ Title\n"
                                             "Дата: пятница, 25 декабря 2026 г.\n"
                                             "Тип данных: символы\n"
                                             "Тип файла: ASCII\n"
                                             "Столбцы и строки: 80 × 25\n"
                                             "Цвета iCE: нет\n"
                                             "Межбуквенный интервал: не указан\n"
                                             "Соотношение сторон: не указано\n"
                                             "Шрифт: IBM VGA\n"
                                             "Комментарий:\n"
                                             "  ☺ first line\n"
                                             "\n"
                                             "second",
                                             "Title: Ä█ Title\n"
                                             "Date: Friday, December 25, 2026\n"
                                             "Data type: Character\n"
                                             "File type: ASCII\n"
                                             "Columns and rows: 80 × 25\n"
                                             "iCE colours: no\n"
                                             "Letter spacing: not given\n"
                                             "Aspect ratio: not given\n"
                                             "Font: IBM VGA\n"
                                             "Comment:\n"
                                             "  ☺ first line\n"
                                             "\n"
                                             "second"}));
    // A date that names no day is shown as written; a record of blanks and
    // no data type says nothing.
    const Type none{0, 0, 0, 0, 0};
    r = ParseSauce(Record("", "Artist", "Group", "1996", 0, "", none));
    ASSERT_TRUE(r);
    EXPECT_EQ(SauceSummary(*r), test::Shown({"Автор: Artist\nГруппа: Group\nДата: 1996", "Author: Artist\nGroup: Group\nDate: 1996"}));
    r = ParseSauce(Record("", "", "", "", 0, "", none));
    ASSERT_TRUE(r);
    EXPECT_EQ(SauceSummary(*r), "");
}

// The type fields as the SAUCE tables read them: names, the size in cells
// where the type holds one, and the flags only where the type gives them a
// meaning; values outside the tables are shown as numbers, never dropped.
TEST(SauceSummary, typeSizeAndFlagsAsTheTypeReadsThem) {
    struct Row {
        Type type;
        const char* russian;
        const char* english;
    };
    // The flags read as bits: 0x01 is iCE colours, 0x02 and 0x04 are 8 and 9 pixels, 0x08 and 0x10
    // are stretched and square. Both bits of a pair together, 0x06 or 0x18, are invalid. A zero
    // size is left out, so 80 by 0 shows columns alone. Several rows set flag 1 for a type that
    // has no flags, to prove that it is ignored.
    const Row rows[] = {
        {{1, 1, 160, 50, 0x01 | 0x04 | 0x10},
         "Тип данных: символы\nТип файла: ANSi\nСтолбцы и строки: 160 × 50\nЦвета iCE: да\n"
         "Межбуквенный интервал: 9 точек\nСоотношение сторон: квадратные точки",
         "Data type: Character\nFile type: ANSi\nColumns and rows: 160 × 50\niCE colours: yes\n"
         "Letter spacing: 9 pixels\nAspect ratio: square pixels"},
        {{1, 2, 80, 0, 0x02 | 0x08},
         "Тип данных: символы\nТип файла: ANSiMation\nСтолбцы: 80\nЦвета iCE: нет\n"
         "Межбуквенный интервал: 8 точек\nСоотношение сторон: вытянутые точки старого экрана",
         "Data type: Character\nFile type: ANSiMation\nColumns: 80\niCE colours: no\n"
         "Letter spacing: 8 pixels\nAspect ratio: stretched, for a legacy display's tall pixels"},
        {{1, 0, 0, 0, 0x06 | 0x18},
         "Тип данных: символы\nТип файла: ASCII\nЦвета iCE: нет\n"
         "Межбуквенный интервал: неверное значение\nСоотношение сторон: неверное значение",
         "Data type: Character\nFile type: ASCII\niCE colours: no\nLetter spacing: invalid\nAspect ratio: invalid"},
        // RIPscript keeps pixels in TInfo, HTML nothing: no size, no flags
        {{1, 3, 640, 350, 1}, "Тип данных: символы\nТип файла: RIPscript", "Data type: Character\nFile type: RIPscript"},
        {{1, 7, 80, 25, 1}, "Тип данных: символы\nТип файла: исходный текст", "Data type: Character\nFile type: Source"},
        {{1, 8, 80, 100, 1}, "Тип данных: символы\nТип файла: TundraDraw\nСтолбцы и строки: 80 × 100", "Data type: Character\nFile type: TundraDraw\nColumns and rows: 80 × 100"},
        {{1, 9, 80, 25, 1}, "Тип данных: символы\nТип файла: неизвестный (9)", "Data type: Character\nFile type: unknown (9)"},
        // BinaryText: the file type is half the width, the rows follow from the size
        {{5, 40, 0, 0, 1, 80 * 2 * 30},
         "Тип данных: BinaryText\nСтолбцы и строки: 80 × 30\nЦвета iCE: да\n"
         "Межбуквенный интервал: не указан\nСоотношение сторон: не указано",
         "Data type: BinaryText\nColumns and rows: 80 × 30\niCE colours: yes\nLetter spacing: not given\nAspect ratio: not given"},
        {{6, 0, 132, 44, 1}, "Тип данных: XBin\nСтолбцы и строки: 132 × 44", "Data type: XBin\nColumns and rows: 132 × 44"},
        {{2, 10, 640, 480, 1}, "Тип данных: растровое изображение\nТип файла: PNG", "Data type: Bitmap\nFile type: PNG"},
        {{4, 24, 0, 0, 0}, "Тип данных: звук\nТип файла: IT", "Data type: Audio\nFile type: IT"},
        {{7, 6, 0, 0, 0}, "Тип данных: архив\nТип файла: RAR", "Data type: Archive\nFile type: RAR"},
        {{8, 0, 0, 0, 0}, "Тип данных: программа", "Data type: Executable"},
        {{42, 3, 80, 25, 1}, "Тип данных: неизвестный (42)", "Data type: unknown (42)"},
    };
    for (const Row& row : rows) {
        const std::optional<SauceRecord> r = ParseSauce(Record("", "", "", "", 0, "", row.type));
        ASSERT_TRUE(r);
        // The Russian text only labels the failing row, whichever language is being compared.
        EXPECT_EQ(SauceSummary(*r), test::Shown({row.russian, row.english})) << row.russian;
    }
}

}  // namespace

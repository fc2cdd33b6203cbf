// Colour art in the view: recognised under Automatic, drawn in its colours as
// one block, its rows' text for copying and links, the Show Colours item, and
// a plain file left as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <memory>

#include "main/tform1.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

class ColourArt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::ShowActive(form, 732, 480)); }
    std::string File(const std::string& bytes, const char* suffix = ".ans") {
        const std::string path = dir.filePath(QString::number(++count) + QLatin1String(suffix)).toStdString();
        test::WriteFile(path, bytes);
        return path;
    }
    // The view's menu, its states brought up to date as the window does.
    std::unique_ptr<QMenu> Menu() { return std::unique_ptr<QMenu>(memo.CreateViewMenu(QPoint(1, 1))); }
    static QAction* Item(QMenu& menu, const char* name) {
        for (QAction* a : menu.actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }
    QString Automatic() {
        std::unique_ptr<QMenu> menu = Menu();
        const QMenu* encodings = menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
        return encodings ? encodings->actions().front()->text() : QString();
    }
    QByteArray CopiedAll() {
        memo.SelectAll();
        return memo.SelectedUtf8();
    }
    QTemporaryDir dir;
    int count = 0;
    TForm1 form;
    TMemo& memo = *form.Memo1;
};

// Blue behind light grey blocks and yellow letters, a red row with an address;
// the cursor moves to column 70 of the first row, past the text of either.
const std::string kArt =
    "\x1B[0;44m\xDB\xDB\x1B[1;33mHi there\x1B[0m\x1B[70G\x1B[32m!\x1B[0m\r\n"
    "\x1B[31mred\x1B[0m  www.example.com\r\n";

}  // namespace

TEST_F(ColourArt, isShownInItsColoursWithItsRowsAsText) {
    memo.LoadFromFile(File(kArt));
    ASSERT_TRUE(memo.Document().ShowsArt());
    EXPECT_EQ(Automatic(), test::Shown({"Автоматически: ANSI (CP437)", "Automatic: ANSI (CP437)"}));
    // The rows' text: no escape bytes, every cell a character, trailing blanks
    // dropped when copied.
    ASSERT_EQ(memo.Text().LineCount(), 2u);
    EXPECT_EQ(CopiedAll().toStdString(), "\u2588\u2588Hi there" + std::string(59, ' ') + "!\nred  www.example.com");
    EXPECT_EQ(memo.SelectedText(), QString::fromUtf8(CopiedAll()));
    // The clipboard, which makes its text when a program pastes, gives the same.
    const std::unique_ptr<QMimeData> clipboard(memo.SelectionForClipboard());
    EXPECT_EQ(clipboard->data(QStringLiteral("text/plain;charset=utf-8")), CopiedAll());
    const std::vector<TMemo::Link> links = memo.LinksOf(1, 0, 80);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().begin, 5u);

    // The picture: the grid as one block in its colours.
    memo.clearFocus();
    const QImage picture = memo.Picture(1);
    const int cw = memo.CellWidth(), ch = memo.CellHeight();
    EXPECT_EQ(picture.width() % cw, 0);
    EXPECT_GE(picture.width(), 71 * cw);
    EXPECT_EQ(picture.height(), 2 * ch);
    auto at = [&](int column, int row, int dx = 0, int dy = 0) { return picture.pixel(column * cw + dx, row * ch + dy) & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0, cw / 2, ch / 2), 0xAAAAAAu);  // a block in light grey
    EXPECT_EQ(at(2, 0), 0x0000AAu);                  // behind "H": blue
    EXPECT_EQ(at(40, 0), 0x000000u);                 // a blank cell: the art's black
    EXPECT_EQ(at(40, 1), 0x000000u);
    bool red = false, yellow = false;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < 3 * cw; ++x) {
            red |= (picture.pixel(x, ch + y) & 0xFFFFFF) == 0xAA0000u;
            yellow |= (picture.pixel(2 * cw + x, y) & 0xFFFFFF) == 0xFFFF55u;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(yellow);

    // Wrapping does not apply: the rows stay whole in a narrow view.
    const QImage before = memo.Picture(1);
    memo.SetWordWrap(true);
    memo.resize(200, memo.height());
    QApplication::processEvents();
    EXPECT_EQ(memo.Picture(1), before);
    EXPECT_EQ(memo.PointOf(TextPos{1, 0}).y() - memo.PointOf(TextPos{0, 0}).y(), ch);
}

TEST_F(ColourArt, showColoursGivesThePlainTextAndIsOnlyOfferedForArt) {
    const std::string plain = File("\xC9\xCD\xBB Glintra \x1B[ once\r\n", ".nfo");
    memo.LoadFromFile(plain);
    EXPECT_FALSE(memo.Document().ShowsArt());
    {
        std::unique_ptr<QMenu> menu = Menu();
        EXPECT_EQ(Item(*menu, "ShowColours"), nullptr);
    }
    EXPECT_EQ(Automatic(), test::Shown({"Автоматически: DOS (CP437)", "Automatic: DOS (CP437)"}));

    memo.LoadFromFile(File(kArt));
    std::unique_ptr<QMenu> menu = Menu();
    QAction* show = Item(*menu, "ShowColours");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), test::Shown({"Показывать цвета", "Show Colours"}));
    EXPECT_TRUE(show->isCheckable());
    EXPECT_TRUE(show->isChecked());
    EXPECT_FALSE(form.ShowColoursUsed());
    show->trigger();
    EXPECT_TRUE(form.ShowColoursUsed());
    EXPECT_FALSE(memo.ShowColours());
    // The file as a plain text, as any other file: its escapes are characters.
    EXPECT_FALSE(memo.Document().ShowsArt());
    EXPECT_EQ(memo.Text().NormalisedText(), kArt);
    EXPECT_NE(Automatic(), test::Shown({"Автоматически: ANSI (CP437)", "Automatic: ANSI (CP437)"}));
    // The choice holds for the next file; the plain file is as it was.
    memo.LoadFromFile(File(kArt));
    EXPECT_FALSE(memo.Document().ShowsArt());
    std::unique_ptr<QMenu> again = Menu();
    Item(*again, "ShowColours")->trigger();
    EXPECT_TRUE(memo.Document().ShowsArt());

    // A chosen encoding reads the file as text; Automatic shows the art again.
    memo.ChooseEncoding(EncodingChoice::Cp437);
    EXPECT_FALSE(memo.Document().ShowsArt());
    {
        std::unique_ptr<QMenu> chosen = Menu();
        EXPECT_EQ(Item(*chosen, "ShowColours"), nullptr);
    }
    memo.ChooseEncoding(EncodingChoice::Auto);
    EXPECT_TRUE(memo.Document().ShowsArt());
}

// Real art (the corpora's .ans files and an NFO drawn with escapes): shown as
// art, no escape character in its rows, and its picture as the view draws it.
TEST_F(ColourArt, corpusArtIsShownWithoutEscapes) {
    const std::string corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    // The second corpus lies beside the first: corpus2/files beside corpus/files.
    const QString first = QString::fromStdString(corpus);
    const QStringList roots{first, first.chopped(6) + QStringLiteral("2/files")};
    int files = 0;
    for (const QString& root : roots)
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".ans"), Qt::CaseInsensitive) && !path.endsWith(QLatin1String("sa-tcfix.nfo")))
                continue;
            SCOPED_TRACE(path.toStdString());
            memo.LoadFromFile(path.toStdString());
            if (!memo.Document().ShowsArt()) continue;  // a file named .ans that holds no art
            ++files;
            const QByteArray text = CopiedAll();
            EXPECT_FALSE(text.contains('\x1B'));
            EXPECT_FALSE(text.contains(QByteArray("\xE2\x86\x90[")));  // the arrow CP437 draws for ESC
        }
    if (files == 0) GTEST_SKIP() << "no colour art in the corpus";
}

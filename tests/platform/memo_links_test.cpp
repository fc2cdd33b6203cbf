// Addresses in the view: drawn underlined in the text colour, a hand over them,
// opened by a single click (never by a double-click), copied from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include "core/text/link_finder.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// Stands in for the desktop's handler of the schemes that may be opened.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Holds the addresses in the order they were handed on, so its size is also the number of
    // openings. The tests compare that count to show that a gesture opened nothing new.
    QStringList opened;
public Q_SLOTS:
    // Called by name through the meta-object, as the string "open" in SetUp asks, so it has to
    // stay a slot and keep this name and its single QUrl argument.
    void open(const QUrl& url) { opened << url.toString(); }
};

// Each test gets its own view and its own recorder, so `opened` starts empty. The test body drives
// the view with mouse events or calls OpenLink itself, then reads what arrived in the recorder.
class Links : public ::testing::Test {
protected:
    // Wider than what the view may open: file, smb and javascript are caught too, so a wrongly
    // accepted address ends up in the recorder, where a test sees it, and does not start a
    // program.
    static constexpr const char* kSchemes[] = {"http", "https", "ftp", "irc", "ircs", "mailto", "file", "smb", "javascript"};
    void SetUp() override {
        memo.resize(600, 200);
        memo.show();
        memo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        // Under xcb no handler is installed, so that clickHandsTheAddressToTheDesktopHandler
        // reaches the desktop's real one. The tests that count openings in the recorder skip
        // themselves there.
        if (!Xcb())
            for (const char* scheme : kSchemes)
                QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    // The handlers are registered for the whole process while the recorder dies with the fixture,
    // so they must be removed after each test. Removing one that was never set, as under xcb, does
    // nothing.
    void TearDown() override {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    static bool Xcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    void Show(const std::string& bytes) { memo.SetText(TextBuffer::FromBytes(bytes)); }
    // The middle of the cell, in viewport coordinates. PointOf gives a corner, where a rounding of
    // one pixel could land in the neighbouring cell.
    QPoint Cell(TextPos pos) const { return memo.PointOf(pos) + QPoint(memo.CellWidth() / 2, memo.CellHeight() / 2); }
    // Long enough for any click to have been taken as a single one.
    static void PastDoubleClick() { QTest::qWait(QApplication::doubleClickInterval() + 150); }
    UrlRecorder recorder;
    TMemo memo;
};

TEST_F(Links, drawnUnderlinedInTheTextColourWithAHandOverThem) {
    Show("visit www.example.com now");
    const QImage shot = memo.viewport()->grab().toImage();
    const QColor lime = ToQColor(memo.Font().Color());
    // A pixel row below the glyphs that is text-coloured across the whole address...
    auto solidRow = [&](std::size_t from, std::size_t to) {
        // Tries each pixel row of the cell from the top and wants every pixel from column `from`
        // up to, but not including, column `to` in exactly the text colour. One gap rules the row
        // out. The address takes columns 6 to 20, hence the call with 6 and 21.
        const int top = memo.PointOf({0, from}).y();
        for (int y = top; y < top + memo.CellHeight(); ++y) {
            bool solid = true;
            for (int x = memo.PointOf({0, from}).x(); x < memo.PointOf({0, to}).x() && solid; ++x)
                solid = shot.pixelColor(x, y) == lime;
            if (solid) return true;
        }
        return false;
    };
    EXPECT_TRUE(solidRow(6, 21));
    EXPECT_FALSE(solidRow(0, 5));  // "visit" is no address
    EXPECT_FALSE(solidRow(22, 25));
    // Onto the address, then back onto plain text: the second move shows that the hand is also
    // taken away again.
    QTest::mouseMove(memo.viewport(), Cell({0, 10}));
    EXPECT_EQ(memo.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(memo.viewport(), Cell({0, 2}));
    EXPECT_EQ(memo.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(Links, aSingleClickOpensOnceNoSecondClickFollows) {
    if (Xcb()) GTEST_SKIP() << "the desktop handler test runs here";
    Show("art www.___.___ http:// | mail crew@group.net | site http://a.org/x).");
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 8}));   // art
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 18}));  // a scheme alone
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 2}));   // plain text
    PastDoubleClick();
    EXPECT_TRUE(recorder.opened.isEmpty());
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 34}));
    EXPECT_TRUE(recorder.opened.isEmpty()) << "opened before the double-click interval was over";
    PastDoubleClick();
    EXPECT_EQ(recorder.opened, QStringList{QStringLiteral("mailto:crew@group.net")});
    // A double-click selects the word, raises the view's event and opens nothing.
    int raised = 0;
    QObject::connect(&memo, &TMemo::DblClick, [&] { ++raised; });
    // The first click alone would open the address after the interval; the double-click that
    // follows has to cancel that pending opening. The count stays at 1, the mail address from
    // before.
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 60}));
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 60}));
    PastDoubleClick();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(memo.HasSelection());
    EXPECT_EQ(recorder.opened.size(), 1);
    // Neither does a drag that starts on an address, nor a click with Shift.
    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, Cell({0, 58}));
    QTest::mouseMove(memo.viewport(), Cell({0, 66}));
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, Cell({0, 66}));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::ShiftModifier, Cell({0, 60}));
    PastDoubleClick();
    EXPECT_EQ(recorder.opened.size(), 1);
    // A plain click on the same cell does open, so the silence above came from the gestures and
    // not from the place. The closing bracket and full stop after the address are not part of it.
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 60}));
    PastDoubleClick();
    EXPECT_EQ(recorder.opened.last(), QStringLiteral("http://a.org/x"));
}

TEST_F(Links, onlyTheFoundSchemesAreEverHandedOn) {
    if (Xcb()) GTEST_SKIP();
    // OpenLink has to refuse by itself, whoever calls it. The third address has a permitted scheme
    // but a space in its host, so the scheme alone is not enough.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://a b.com", "smb://host/share"})
        EXPECT_FALSE(TMemo::OpenLink(QString::fromLatin1(url))) << url;
    EXPECT_TRUE(recorder.opened.isEmpty());
    for (const char* url : {"irc://irc.efnet.org/#scene", "ircs://irc.libera.chat:6697/#art"})
        EXPECT_TRUE(TMemo::OpenLink(QString::fromLatin1(url))) << url;
    EXPECT_EQ(recorder.opened.size(), 2);
}

// What is underlined opens: every address the view finds in these lines is
// handed on when clicked, and the lines that hold only near-addresses show none.
TEST_F(Links, everyAddressFoundOpens) {
    if (Xcb()) GTEST_SKIP() << "the desktop handler test runs here";
    struct Case {
        const char* line;  // UTF-8
        int found;
    };
    const Case cases[] = {
        {"http://127.0.0.1:99999/ http://a.com:65536/x", 0},
        {"http://a@b@c.com/ a@b@c.com mailto:x@y@z.com", 0},
        {"http://a.com/%zz http://b.com/%4 www.c.com/%", 0},
        {"ftp://1.2.3.999/ http://-a.com/ http://a-.com/ http://xn--.com/ http://a..b.com/", 0},
        {"http://a.com/{}| http://a.com/'$(x)' http://a.com/x^y http://a.com/\"q\"", 4},
        {"www.scene.org\xCE\xB5 \xC3\x9F@group.com crew@group.com\xC3\xA9 http://\xD0\xBF.com/", 2},
        {"irc://irc.efnet.org/#scene ircs://irc.libera.chat:6697/#art IRC://EFNet.org:6667", 3},
        {"http://u:p@a.com:8080/p?q=[1]&r=(2)#top;x ftp://10.0.0.1/pub/~x!*+,;= mailto:a%41+b@c.org", 3},
        {"http://a.com:/ https://a.com?x https://a.com#x http://a.com/%41%2F", 4},
    };
    int opened = 0;
    for (const Case& c : cases) {
        Show(c.line);
        const std::vector<TMemo::Link> links = memo.LinksOf(0, 0, static_cast<std::size_t>(memo.LineText(0).size()));
        EXPECT_EQ(static_cast<int>(links.size()), c.found) << c.line;
        for (const TMemo::Link& link : links) {
            EXPECT_TRUE(TMemo::OpenLink(link.url)) << link.url.toStdString();
            ++opened;
        }
    }
    // Ties the return value to the effect: each true from OpenLink must have reached the handler
    // exactly once.
    EXPECT_EQ(recorder.opened.size(), opened);
}

// The same over many lines made of address pieces: Qt's own strict reading
// of every address found accepts it, so the opener never refuses one.
TEST_F(Links, everyAddressFoundInMadeUpLinesOpens) {
    if (Xcb()) GTEST_SKIP() << "the desktop handler test runs here";
    const char* const joined =
        "http://|https://|ftp://|irc://|ircs://|www.|@|a|b.com|x.org|c|.|:|99999|65535|80|/|%|%4|%41|%zz|{|}|'|$|(|)|[|]|?|#|&|=|"
        "-|_|~|xn--|xn--a|1|255|256|0.0.0.| |\xCE\xB5|\xC3\x9F|\"|^|`|\\|<|>|,|;|!|*|+";
    // The bar separates the pieces and so cannot be one of them in the string; it is added by hand
    // on the next line.
    QStringList pieces = QString::fromUtf8(joined).split(QLatin1Char('|'));
    pieces << QStringLiteral("|");
    const QStringList starts{QStringLiteral("http://"), QStringLiteral("https://"), QStringLiteral("ftp://"), QStringLiteral("irc://"),
                             QStringLiteral("ircs://"), QStringLiteral("www."), QStringLiteral("a@"), QStringLiteral("http://u:p@")};
    const QStringList hosts{QStringLiteral("b.com"), QStringLiteral("x.org"), QStringLiteral("a.b.net"), QStringLiteral("10.0.0.1"),
                            QStringLiteral("xn--a.com"), QStringLiteral("b.com:")};
    // A fixed seed makes the same 20000 lines on every run, so a failure can be repeated.
    std::uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, the lowest simply
        // alternating, and `% 4` would use just those. Dropping eight bits avoids that.
        return seed >> 8;
    };
    qsizetype found = 0;
    for (int n = 0; n < 20000; ++n) {
        QString line;
        auto any = [&](const QStringList& from) { return from[static_cast<qsizetype>(next() % from.size())]; };
        for (std::uint32_t k = next() % 4; k > 0; --k) line += any(pieces);
        // Three lines in four get a likely start and host between the random pieces; pieces alone
        // would seldom form an address.
        if (next() % 4 != 0) line += any(starts) + any(hosts);
        for (std::uint32_t k = next() % 10; k > 0; --k) line += any(pieces);
        for (const FoundLink& link : FindLinks(line.toStdU16String())) {
            const QString url = QString::fromStdU16String(link.url);
            ASSERT_TRUE(QUrl(url, QUrl::StrictMode).isValid()) << url.toStdString();
            ASSERT_TRUE(TMemo::OpenLink(url)) << url.toStdString();
            ++found;
        }
    }
    EXPECT_EQ(recorder.opened.size(), found);
    // Without a lower bound the test would also pass if the finder found nothing at all.
    EXPECT_GT(found, 5000);
}

TEST_F(Links, theMenuOnAnAddressCopiesIt) {
    Show("go to www.example.com/nfo now");
    const QString copyLink = test::Shown({"Копировать адрес ссылки", "Copy Link Address"});
    // Drops the separators and cuts each label at the tab, which parts the text from the shortcut.
    auto labels = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out << a->text().section(QLatin1Char('\t'), 0, 0);
        return out;
    };
    std::unique_ptr<QMenu> plain(memo.CreateViewMenu(Cell({0, 1})));
    EXPECT_FALSE(labels(plain.get()).contains(copyLink));
    std::unique_ptr<QMenu> menu(memo.CreateViewMenu(Cell({0, 8})));
    // Looked up by object name, so the action is found whatever language its label is in.
    QAction* copy = menu->findChild<QAction*>(QStringLiteral("CopyLinkAddress"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), copyLink);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("http://www.example.com/nfo"));
}

TEST_F(Links, anAddressAtTheEndOfAHugeLineIsFoundWhereItIsShown) {
    std::string line(50u << 20, '\xDB');
    line += " http://end.example.org/";
    Show(line);
    const TextPos end{0, line.size()};
    memo.SetSelection(end, end);  // scrolls sideways to the end
    // Asks only for the last 30 columns of more than 52 million. The address with its leading
    // space takes 24, so the range begins six blocks before it.
    const std::vector<TMemo::Link> links = memo.LinksOf(0, line.size() - 30, line.size());
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].url, QStringLiteral("http://end.example.org/"));
    // LinkAt takes a point in the viewport, so this relies on the sideways scroll above having
    // brought the address into view.
    EXPECT_TRUE(memo.LinkAt(Cell({0, line.size() - 5})).has_value());
}

TEST_F(Links, foundInTheCharactersOfEveryEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cyrillic letters touch the address on both sides. The four in front take eight bytes, so a
    // position counted in bytes instead of characters would cut out the wrong text below.
    const std::string utf8 = "\xD0\xA1\xD0\xB0\xD0\xB9\xD1\x82:http://a.org/x\xD0\xBF\xD1\x80\xD0\xB8 ok";
    std::string utf16 = "\xFF\xFE";
    // Two bytes for each character, low byte first, as the FF FE mark announces. The B1 becomes 91
    // 25, the shade U+2591; the rest get a zero high byte.
    for (char c : std::string("\xB1 http://a.org/x ")) utf16 += std::string{c == '\xB1' ? '\x91' : c, c == '\xB1' ? '\x25' : '\0'};
    for (const Case& c : {Case{"cp437", "\xB1\xDB http://a.org/x \xDB"}, Case{"utf-8", utf8}, Case{"utf-16", utf16}}) {
        memo.SetText(TextBuffer::FromBytes(c.bytes));
        const QString line = memo.LineText(0);
        const std::vector<TMemo::Link> links = memo.LinksOf(0, 0, static_cast<std::size_t>(line.size()));
        ASSERT_EQ(links.size(), 1u) << c.name;
        const QString shown = line.mid(static_cast<qsizetype>(links[0].begin), static_cast<qsizetype>(links[0].end - links[0].begin));
        EXPECT_TRUE(links[0].url.endsWith(shown)) << c.name << " " << shown.toStdString();
        EXPECT_EQ(shown, QStringLiteral("http://a.org/x")) << c.name;
    }
}

// Run by links_click_test.sh under Xvfb, with a stand-in handler on PATH that
// records its arguments in $GLINTRA_LINK_LOG.
TEST_F(Links, clickHandsTheAddressToTheDesktopHandler) {
    const QString log = qEnvironmentVariable("GLINTRA_LINK_LOG");
    if (!Xcb() || log.isEmpty()) GTEST_SKIP() << "needs an X server and a stand-in handler";
    Show("double www.double.org single http://example.com/a?b=1&c=2 end");
    // The double-click goes first, on the other address. Had it opened anything, the log would
    // hold a line more than the one expected at the end.
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 10}));
    PastDoubleClick();
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 35}));
    QFile file(log);
    // The handler is a separate process, so the file is awaited for up to five seconds. The
    // further 200 ms let it finish writing and let an unwanted second run show up.
    for (int i = 0; i < 100 && !file.exists(); ++i) QTest::qWait(50);
    QTest::qWait(200);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the handler was not run";
    // The whole log is compared, so the address must arrive once, with its ? and & intact.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("1 http://example.com/a?b=1&c=2\n"));
}

}  // namespace

#include "memo_links_test.moc"

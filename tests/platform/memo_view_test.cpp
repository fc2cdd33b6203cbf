// The text view as a user meets it: its settings, the file-loading rules,
// keyboard and mouse, copy, the context menu, what a screen reader reads, and
// what reaches the screen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFontInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/text/errors.h"
#include "core/text/file_loader.h"
#include "platform/qt_font.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

// The view draws with its TFont only: the widget's QFont cannot be set or read
// through the view, where it would compile and change nothing.
template <typename T>
concept WidgetFontSettable = requires(T& widget, const QFont& font) { widget.setFont(font); };
// Satisfied when font() can be called on a const object of the type. A call that is inaccessible,
// deleted or hidden makes the concept false instead of breaking the build.
template <typename T>
concept WidgetFontReadable = requires(const T& widget) { widget.font(); };
// The control for the next assertion: a plain QWidget meets both concepts, so their failure for
// TMemo can't come from a requirement that no type could meet.
static_assert(WidgetFontSettable<QWidget> && WidgetFontReadable<QWidget>);
// Restoring public access to setFont() or font() on TMemo stops the build here, before a test
// runs.
static_assert(!WidgetFontSettable<TMemo> && !WidgetFontReadable<TMemo>);

// A break follows every line, the last one too, so the text has one more line than `count`:
// Lines(100) ends in an empty line with index 100.
std::string Lines(int count, const std::string& prefix = "line ") {
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + "\r\n";
    return out;
}

// Gives every test its own view, shown and focused, and its own temporary folder. Keys go to the
// view itself while mouse events go to its viewport, which is also the widget whose coordinates
// Cell() returns.
class Memo : public ::testing::Test {
protected:
    void SetUp() override {
        // The key tests, and the one that expects a visible selection, need an active window.
        // These are ASSERTs so that a desktop that gives no focus stops the test here, not at a
        // misleading later check.
        ASSERT_TRUE(test::ShowActive(memo, 420, 220));
        ASSERT_TRUE(memo.hasFocus());
    }
    void Show(const std::string& bytes) { memo.SetText(TextBuffer::FromBytes(bytes)); }
    // `times` sends separate press-and-release pairs, not one long auto-repeated press.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(&memo, key, mods);
    }
    // The middle of the cell of `pos`, in viewport coordinates.
    QPoint Cell(TextPos pos) const {
        // A cell wider than one pixel is hit one pixel left of its middle, so the nearest
        // character boundary is that of `pos` and not of the next character. With 7-pixel cells
        // the offset is 7 / 2 - 1 = 2.
        return memo.PointOf(pos) + QPoint(memo.CellWidth() / 2 - (memo.CellWidth() > 1 ? 1 : 0), memo.CellHeight() / 2);
    }
    // Writes the bytes unchanged into the test's folder, so line breaks and code page bytes reach
    // the loader exactly as given, and returns the full path for LoadFromFile().
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = dir.path().toStdString() + "/" + name;
        test::WriteFile(path, bytes);
        return path;
    }
    QTemporaryDir dir;
    TMemo memo;
};

TEST_F(Memo, startsWithTheSettingsOfTheView) {
    EXPECT_EQ(memo.objectName(), "Memo1");
    EXPECT_EQ(memo.Color(), clBlack);
    EXPECT_EQ(memo.Font().Name(), "MSI Console");
    EXPECT_EQ(memo.Font().Height(), -12);
    EXPECT_EQ(memo.Font().Charset(), OEM_CHARSET);
    EXPECT_EQ(memo.Font().Color(), clLime);
    EXPECT_EQ(memo.Font().Style(), 0u);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(memo.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(memo.Text().ByteSize(), 0u);
    // An empty text still counts as one line, of length zero, so the caret has a line to stand on.
    EXPECT_EQ(memo.Text().LineCount(), 1u);
}

// The default font asks for a face that is expected to be absent here. The substitute must still
// fit a grid: equal advances for wide and narrow letters, and a cell width that is a whole number
// of pixels.
TEST_F(Memo, missingOemFaceIsReplacedByAFixedPitchFaceOnWholePixelCells) {
    const QFont font = ToQFont(memo.Font());
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting);
    // The floating-point metrics are deliberate: integer metrics would round a fractional advance
    // and hide a drift that grows along a line. Equality with the integer CellWidth() proves the
    // advance is whole.
    const QFontMetricsF metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('M')), metrics.horizontalAdvance(QLatin1Char('i')));
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('M')), memo.CellWidth());

    TFont cell = memo.Font();
    cell.SetHeight(20);  // a positive height is the cell height
    memo.SetFont(cell);
    EXPECT_EQ(memo.CellHeight(), 20);
    // The face may be lower than the cell but not higher, or the rows would overlap. The cell
    // keeps the requested 20 pixels either way.
    EXPECT_LE(QFontMetrics(ToQFont(cell)).height(), 20);
}

TEST(FontMatching, missingFacesGetAFixedPitchFaceInstalledOnesKeepTheirs) {
    struct Case {
        const char* name;
        std::uint8_t charset;
        const char* family;
    };
    // Outcomes depend on the name and the character set together. The expected families are DejaVu
    // faces, so these must be installed on the machine that runs the test.
    const Case cases[] = {
        {"MSI Console", OEM_CHARSET, "DejaVu Sans Mono"},  // missing
        {"Terminal", OEM_CHARSET, "DejaVu Sans Mono"},     // an alias of another face
        {"DejaVu Sans", OEM_CHARSET, "DejaVu Sans"},       // proportional, drawn as chosen
        {"DejaVu Sans Mono", OEM_CHARSET, "DejaVu Sans Mono"},
        {"DejaVu Sans", ANSI_CHARSET, "DejaVu Sans"},  // kept for other character sets
        {"No Such Face", RUSSIAN_CHARSET, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        TFont font;
        font.SetName(c.name);
        font.SetCharset(c.charset);
        // QFontInfo reports the face Qt really matched, whereas QFont::family() would just repeat
        // the name that was asked for.
        EXPECT_EQ(QFontInfo(ToQFont(font)).family().toStdString(), c.family) << c.name;
    }
}

TEST(FontMatching, aMissingFaceStandsInAsTheFaceQtFallsBackTo) {
    // Named by its stand-in, a missing face draws with the face Qt would have
    // chosen for the name; an installed face keeps its name.
    for (const char* name : {"MS Sans Serif", "Sans Serif", "No Such Face Either", "DejaVu Sans", "dejavu sans mono"}) {
        const QString family = QString::fromLatin1(name);
        const QString standIn = StandInFamily(family);
        // Both sides are compared after Qt has resolved them, so the check doesn't depend on which
        // substitute this machine happens to have.
        EXPECT_EQ(QFontInfo(QFont(standIn)).family(), QFontInfo(QFont(family)).family()) << name;
        // Asking again must give the same name, so a remembered answer has to agree with the first
        // one.
        EXPECT_EQ(StandInFamily(family), standIn) << name;
    }
    EXPECT_EQ(StandInFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    // A null name passes through as it is; no substitute is made up for it.
    EXPECT_EQ(StandInFamily(QString()), QString());
}

// Loading text equal to what is shown keeps the reader's place; loading different text starts
// again at the top. Equality is judged on the text, not on the path or the kind of line break.
TEST_F(Memo, unchangedTextKeepsCaretSelectionAndScroll) {
    const std::string text = Lines(200);
    memo.LoadFromFile(File("a.nfo", text));
    memo.SetSelection(TextPos{120, 1}, TextPos{130, 3});
    const std::size_t first = memo.FirstVisibleLine();
    ASSERT_GT(first, 0u);

    std::string lf = text;  // the same text with LF line breaks
    // Erases the carriage return of each pair and keeps the line feed. The loop ends because every
    // pass leaves one pair fewer.
    for (std::size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
    for (const std::string& same : {text, lf}) {
        memo.LoadFromFile(File("b.nfo", same));
        EXPECT_EQ(memo.AnchorPos(), (TextPos{120, 1}));
        EXPECT_EQ(memo.CaretPos(), (TextPos{130, 3}));
        EXPECT_EQ(memo.FirstVisibleLine(), first);
    }

    // The same number of lines but other words: caret, selection and scroll position all go back
    // to the start, although the old positions would still exist in the new text.
    memo.LoadFromFile(File("c.nfo", Lines(200, "other ")));
    EXPECT_EQ(memo.CaretPos(), TextPos{});
    EXPECT_FALSE(memo.HasSelection());
    EXPECT_EQ(memo.FirstVisibleLine(), 0u);
    EXPECT_EQ(memo.Text().Line(0), "other 0");
}

// A refused load must leave the old text readable and the widget drawing. Updates left disabled
// after an exception would freeze the view, hence the updatesEnabled() check after each failure.
TEST_F(Memo, failedLoadsLeaveTheTextAndResumeDrawing) {
    Show("kept");
    EXPECT_THROW(memo.LoadFromFile(dir.path().toStdString() + "/missing.nfo"), EFOpenError);
    EXPECT_EQ(memo.Text().NormalisedText(), "kept");
    EXPECT_TRUE(memo.updatesEnabled());

    // The limit is inclusive: with a capacity of 5 the six bytes "123456" are refused, and further
    // down the five bytes "12345" are accepted.
    memo.SetCapacity(5);
    try {
        memo.LoadFromFile(File("long.nfo", "123456"));
        ADD_FAILURE() << "no capacity error";
    } catch (const EOutOfMemo& e) {
        EXPECT_STREQ(e.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(memo.Text().NormalisedText(), "kept");
    EXPECT_TRUE(memo.updatesEnabled());
    memo.LoadFromFile(File("short.nfo", "12345"));
    EXPECT_EQ(memo.Text().NormalisedText(), "12345");

    memo.LoadFromFile(File("empty.nfo", ""));  // an empty file empties the view
    EXPECT_EQ(memo.Text().ByteSize(), 0u);
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting doesn't suppress the
    // painting it measures.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A load, whether it succeeds or fails on the capacity, must cost exactly one repaint, not one per
// internal change. A file that can't even be opened must cost none.
TEST_F(Memo, loadingRedrawsOnceAlsoWhenReadingFails) {
    PaintCounter counter;
    memo.viewport()->installEventFilter(&counter);
    // Paint events still pending from showing the window are delivered now, so they aren't counted
    // against the first load.
    QApplication::processEvents();
    const std::string many = File("many.nfo", Lines(500));
    const std::string big = File("big.nfo", std::string(100, 'x'));
    memo.SetCapacity(50);
    struct Step {
        std::string path;
        bool fails;
    };
    for (const Step& step : {Step{many, true}, Step{File("ok.nfo", "fits"), false}, Step{big, true}}) {
        // The capacity decides the outcome: 50 bytes is less than the 500 lines or the 100
        // letters, while the steps meant to succeed run with the full capacity.
        memo.SetCapacity(step.fails ? 50 : kMemoCapacity);
        counter.paints = 0;
        if (step.fails) EXPECT_THROW(memo.LoadFromFile(step.path), EOutOfMemo);
        else memo.LoadFromFile(step.path);
        EXPECT_TRUE(memo.updatesEnabled());
        // Qt queues update requests and merges them, so the paint arrives when events are
        // processed and not inside LoadFromFile().
        QApplication::processEvents();
        EXPECT_EQ(counter.paints, 1) << step.path;
    }
    // A file that cannot be opened touches nothing, not even the picture.
    counter.paints = 0;
    EXPECT_THROW(memo.LoadFromFile(dir.path().toStdString() + "/missing.nfo"), EFOpenError);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    memo.viewport()->removeEventFilter(&counter);
}

// One key press with the caret and anchor expected after it. Equal caret and anchor mean that
// nothing is selected.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    TextPos caret;
    TextPos anchor;
};

// Walks one caret through a fixed text, covering moves across line breaks, word moves, selection
// in both directions and the column that Up and Down remember. Lines are centred, so "the same
// column" means the same place on screen, not the same character index.
TEST_F(Memo, keysMoveTheCaretAndShiftExtendsTheSelection) {
    // Lines 0 and 1 differ by 10 cells and lines 0 and 3 by 4, so that their
    // centred starts fall on whole cells of each other.
    Show("one two  three\r\nfour\r\n\r\nlast lines");
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // The steps are cumulative: each starts where the previous one ended, so inserting or removing
    // one changes what follows. Two traces are worth knowing. Plain Right after the selection
    // {0,3}-{0,9} goes one on from the caret, to 4, not to the selection's end. The three
    // Shift+Down steps start at column 6 of the 14-cell line: the 4-cell line begins 5 cells in,
    // giving 1; the empty line gives 0; the 10-cell line begins 2 cells in, giving 4.
    const KeyStep steps[] = {
        {Qt::Key_Right, none, {0, 1}, {0, 1}},
        {Qt::Key_End, none, {0, 14}, {0, 14}},
        {Qt::Key_Right, none, {1, 0}, {1, 0}},   // past the end to the next line
        {Qt::Key_Left, none, {0, 14}, {0, 14}},  // and back
        {Qt::Key_Home, none, {0, 0}, {0, 0}},
        {Qt::Key_Right, ctrl, {0, 4}, {0, 4}},  // word by word
        {Qt::Key_Right, ctrl, {0, 9}, {0, 9}},
        {Qt::Key_Right, ctrl, {0, 14}, {0, 14}},
        {Qt::Key_Right, ctrl, {1, 0}, {1, 0}},
        {Qt::Key_Left, ctrl, {0, 14}, {0, 14}},
        {Qt::Key_Left, ctrl, {0, 9}, {0, 9}},
        {Qt::Key_Left, ctrl | shift, {0, 4}, {0, 9}},
        {Qt::Key_Left, shift, {0, 3}, {0, 9}},
        {Qt::Key_Right, none, {0, 4}, {0, 4}},
        {Qt::Key_Right, none, {0, 5}, {0, 5}},  // the 'w' of "two", 5 cells into a line 10 wider
        {Qt::Key_Down, none, {1, 0}, {1, 0}},   // under it: the start of "four"
        {Qt::Key_Up, none, {0, 5}, {0, 5}},     // Up/Down keep the column they started from
        {Qt::Key_Right, none, {0, 6}, {0, 6}},
        {Qt::Key_Down, shift, {1, 1}, {0, 6}},
        {Qt::Key_Down, shift, {2, 0}, {0, 6}},
        {Qt::Key_Down, shift, {3, 4}, {0, 6}},
        {Qt::Key_End, ctrl, {3, 10}, {3, 10}},
        {Qt::Key_Home, ctrl | shift, {0, 0}, {3, 10}},
        {Qt::Key_Up, none, {0, 0}, {0, 0}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const KeyStep& s = steps[i];
        // After a failed step the loop carries on, so one wrong move can bring a string of
        // failures; the lowest step number is the one to look at first.
        Key(s.key, s.mods);
        EXPECT_EQ(memo.CaretPos(), s.caret) << "step " << i << " caret at " << memo.CaretPos().line << ","
                                            << memo.CaretPos().col;
        EXPECT_EQ(memo.AnchorPos(), s.anchor) << "step " << i;
    }
}

TEST_F(Memo, pageKeysAndArrowsScrollWithTheCaret) {
    Show(Lines(100));
    // Whole rows only: the integer division drops a row cut off at the bottom, and a page is
    // expected to move by this number of lines.
    const std::size_t rows = static_cast<std::size_t>(memo.viewport()->height() / memo.CellHeight());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(memo.CaretPos().line, rows);
    EXPECT_EQ(memo.FirstVisibleLine(), rows);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(memo.CaretPos().line, 0u);
    EXPECT_EQ(memo.FirstVisibleLine(), 0u);
    Key(Qt::Key_Down, Qt::NoModifier, static_cast<int>(rows));  // one past the last full row
    EXPECT_EQ(memo.FirstVisibleLine(), 1u);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(memo.CaretPos().line, 100u);
    EXPECT_EQ(memo.FirstVisibleLine() + rows, 101u);

    // The wheel scrolls without moving the caret.
    Key(Qt::Key_Home, Qt::ControlModifier);
    // An angle delta of -120 is one notch of an ordinary wheel towards the user. The pixel delta
    // is left empty, so the scroll distance has to come from the angle and the desktop's
    // lines-per-notch setting.
    QWheelEvent wheel(QPointF(10, 10), memo.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.viewport(), &wheel);
    EXPECT_EQ(memo.FirstVisibleLine(), static_cast<std::size_t>(QApplication::wheelScrollLines()));
    EXPECT_EQ(memo.CaretPos(), TextPos{});
}

TEST_F(Memo, sidewaysScrollFollowsTheCaretOnALongLine) {
    // The short line is where the caret starts, so Down and then End have to bring the far end of
    // a line much wider than the view into sight.
    Show("short\r\n" + std::string(2000, 'x'));
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_GT(memo.ScrollX(), 0);
    const QPoint caret = memo.PointOf(memo.CaretPos());
    EXPECT_GE(caret.x(), 0);
    EXPECT_LT(caret.x(), memo.viewport()->width());
    Key(Qt::Key_Home);
    EXPECT_EQ(memo.ScrollX(), 0);
    EXPECT_EQ(memo.PointOf(memo.CaretPos()).x(), 0);  // a wide line starts at the left edge
}

TEST_F(Memo, tabsAdvanceToTheNextMultipleOfEightColumns) {
    Show("a\tb\r\n12345678\tc");
    const int cw = memo.CellWidth();
    // The tab stands at column 1 and reaches column 8, so it covers 7 cells; with "a" before it
    // and "b" after it the line is 9 cells wide.
    EXPECT_EQ(memo.PointOf({0, 2}).x() - memo.PointOf({0, 1}).x(), 7 * cw);
    EXPECT_EQ(memo.PointOf({0, 3}).x() - memo.PointOf({0, 0}).x(), 9 * cw);
    // A tab that already stands on a multiple of eight still advances a full stop, from column 8
    // to column 16, and doesn't collapse to nothing.
    EXPECT_EQ(memo.PointOf({1, 9}).x() - memo.PointOf({1, 8}).x(), 8 * cw);
}

// Copied text is what the glyphs show, decoded by the font's character set, and both kinds of line
// break in the source come out as a single "\n".
TEST_F(Memo, copyGivesTheGlyphsShownAsUnicode) {
    // Frame corners, a control byte, a tab, a block, an accented letter.
    Show("\xc9\xcd\xbb\r\n\x01\t\xdb\n\x82");
    for (const auto& copyKey : {std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ControlModifier}}) {
        // Emptied before each shortcut, so the second one can't pass on what the first one left
        // behind.
        QApplication::clipboard()->clear();
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(copyKey.first, copyKey.second);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("╔═╗\n☺\t█\né"));
    }
    // Made when a paste asks, the same bytes at every request, in both
    // formats, and still those of the text copied once the view shows another.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->formats(), QStringList({"text/plain;charset=utf-8", "text/plain"}));
    const QByteArray want = QString::fromUtf8("╔═╗\n☺\t█\né").toUtf8();
    for (const char* format : {"text/plain", "text/plain;charset=utf-8"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(copied->data(QString::fromLatin1(format)), want);
        EXPECT_EQ(copied->data(QString::fromLatin1(format)), want);
    }
    // A format that wasn't offered yields no data, so a text copy doesn't pose as a picture.
    EXPECT_TRUE(copied->data(QStringLiteral("image/png")).isEmpty());
    Show("other text");
    // The clipboard is asked again after the view has changed: the copied data must not depend on
    // the text now shown.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), want);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("╔═╗\n☺\t█\né"));
    Show("\xc9\xcd\xbb\r\n\x01\t\xdb\n\x82");
    memo.SetSelection(TextPos{0, 1}, TextPos{1, 1});
    EXPECT_EQ(memo.SelectedText(), QString::fromUtf8("═╗\n☺"));
    memo.SetSelection(TextPos{1, 1}, TextPos{0, 1});  // either direction
    EXPECT_EQ(memo.SelectedText(), QString::fromUtf8("═╗\n☺"));
    // Another character set, another code page.
    TFont cyrillic = memo.Font();
    cyrillic.SetCharset(RUSSIAN_CHARSET);
    memo.SetFont(cyrillic);
    memo.SelectAll();
    EXPECT_EQ(memo.SelectedText(), QString::fromUtf8("ЙН»\n\x01\tЫ\n‚"));
}

TEST_F(Memo, clickPlacesTheCaretAndDragSelects) {
    Show(Lines(100));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, Cell({2, 3}));
    EXPECT_EQ(memo.CaretPos(), (TextPos{2, 3}));
    EXPECT_FALSE(memo.HasSelection());

    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, Cell({1, 1}));
    QTest::mouseMove(memo.viewport(), Cell({3, 4}));
    EXPECT_EQ(memo.AnchorPos(), (TextPos{1, 1}));
    EXPECT_EQ(memo.CaretPos(), (TextPos{3, 4}));
    // Held below the view, the selection goes on growing and the view scrolls.
    QTest::mouseMove(memo.viewport(), QPoint(10, memo.viewport()->height() + 20));
    // Polls for at least two seconds in short waits that keep the event loop running, and stops as
    // soon as three lines have scrolled by, so a fast machine doesn't wait in full.
    for (int i = 0; i < 200 && memo.FirstVisibleLine() < 3; ++i) QTest::qWait(10);
    EXPECT_GE(memo.FirstVisibleLine(), 3u);
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, QPoint(10, memo.viewport()->height() + 20));
    EXPECT_EQ(memo.AnchorPos(), (TextPos{1, 1}));
    EXPECT_GT(memo.CaretPos().line, 3u);
}

TEST_F(Memo, doubleClickSelectsTheWordThenRaisesTheEvent) {
    Show("alpha beta  gamma");
    TextPos seenAnchor{9, 9}, seenCaret{9, 9};
    int raised = 0;
    // The positions are read inside the handler because the order matters: whoever receives
    // DblClick must already find the word selected.
    QObject::connect(&memo, &TMemo::DblClick, [&] {
        ++raised;
        seenAnchor = memo.AnchorPos();
        seenCaret = memo.CaretPos();
    });
    // Character 7 is the "e" of "beta". The word starts at 6, after "alpha ", and its two trailing
    // blanks carry the selection to 12.
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 7}));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seenAnchor, (TextPos{0, 6}));
    EXPECT_EQ(seenCaret, (TextPos{0, 12}));
    EXPECT_EQ(memo.SelectedText(), "beta  ");  // with the blanks after it
    QTest::mouseDClick(memo.viewport(), Qt::LeftButton, {}, Cell({0, 14}));
    EXPECT_EQ(memo.SelectedText(), "gamma");
    EXPECT_EQ(raised, 2);
    QTest::mouseDClick(memo.viewport(), Qt::RightButton, {}, Cell({0, 1}));
    EXPECT_EQ(raised, 2);  // only the left button
}

// Entries for editing are present but disabled, as in any text field that can't be changed. Copy
// depends on there being a selection, and Select All on there being something left to select.
TEST_F(Memo, contextMenuOffersWhatAReadOnlyFieldCanDo) {
    Show("some text");
    struct Entry {
        QString label;
        bool enabled;
    };
    // Builds a new menu for each state, and the caller owns it. Labels are compared without the
    // shortcut text after the tab and without the ampersand that marks the access key.
    auto entries = [this] {
        std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
        std::vector<Entry> out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out.push_back({a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')), a->isEnabled()});
        return out;
    };
    // The window's commands (the encoding submenu among them) come from the window.
    const std::vector<QString> labels{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    const std::vector<std::vector<bool>> states{
        {false, false, false, false, false, true},  // nothing selected
        {false, false, true, false, false, true},   // a part selected
        {false, false, true, false, false, false},  // all selected
    };
    for (int i = 0; i < 3; ++i) {
        if (i == 1) memo.SetSelection(TextPos{0, 0}, TextPos{0, 4});
        if (i == 2) memo.SelectAll();
        const auto got = entries();
        ASSERT_EQ(got.size(), labels.size());
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_EQ(got[k].label, labels[k]);
            EXPECT_EQ(got[k].enabled, states[static_cast<std::size_t>(i)][k]) << labels[k].toStdString() << " in state " << i;
        }
    }
    // Copy and Select All do what they say.
    memo.SetSelection(TextPos{0, 5}, TextPos{0, 9});
    std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
    // These indexes count separators, unlike the label list above: one comes before Copy, which
    // moves it from 2 to 3, and a second before Select All, which moves it from 5 to 7.
    menu->actions()[3]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "text");
    menu->actions()[7]->trigger();
    EXPECT_EQ(memo.SelectedText(), "some text");
}

TEST_F(Memo, contextMenuSpeaksTheDesktopLanguageThroughQtTranslations) {
    QTranslator russian;
    if (!russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "no Qt translations";
    // The translator is installed just while the menu is created, since the entries take their
    // text at that moment. It is removed straight afterwards because other tests expect the
    // English labels.
    QCoreApplication::installTranslator(&russian);
    std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
    QCoreApplication::removeTranslator(&russian);
    QStringList labels;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) labels << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_EQ(labels.join(u'|').toStdString(), "Отменить действие|Вырезать|Копировать|Вставить|Удалить|Выделить всё");
}

// The accessible text is one run of characters in which every byte of a line break counts, so
// "\r\n" takes two offsets. That differs from copied text, where the same break is a single "\n".
TEST_F(Memo, screenReaderReadsTheTextCaretAndSelection) {
    Show("\xc9\xcd\xbb\r\nab cd\nlast");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    // 3 frame characters, 2 for "\r\n", 5 for "ab cd", 1 for "\n" and 4 for "last" make 15. The
    // second line therefore spans 5 to 11, its break included.
    EXPECT_EQ(text->characterCount(), 15);
    EXPECT_EQ(text->text(0, 15), QString::fromUtf8("╔═╗\r\nab cd\nlast"));
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(6, QAccessible::LineBoundary, &start, &end), "ab cd\n");
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(text->textAtOffset(9, QAccessible::WordBoundary, &start, &end), "cd");
    EXPECT_EQ(text->textAfterOffset(6, QAccessible::LineBoundary, &start, &end), "last");
    EXPECT_EQ(text->textBeforeOffset(6, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("╔═╗\r\n"));

    Key(Qt::Key_Down);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier, 2);
    EXPECT_EQ(text->cursorPosition(), 7);
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 7);
    // The other direction: offsets 11 to 15 set by the reader become a selection in the view, here
    // the whole last line.
    text->setSelection(0, 11, 15);
    EXPECT_EQ(memo.SelectedText(), "last");
}

// Pixels of the view as drawn.
QImage Shot(TMemo& memo) { return memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A screen reader asking for the whole of a huge text (or a huge line or
// word) gets a bounded piece of it, starting where it asked, with the true
// boundaries, so that no one request costs more than a few MiB.
TEST_F(Memo, screenReaderRequestsAreBoundedWhateverTheText) {
    constexpr int kHuge = 3 << 20;
    Show("ab\n" + std::string(kHuge, 'w') + "\nend");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&memo)->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = text->characterCount();
    // Three characters before the long run and four after it give the 7.
    ASSERT_EQ(count, kHuge + 7);
    const int bound = 1 << 20;
    const QString all = text->text(0, count);
    EXPECT_LE(all.size(), bound);
    EXPECT_TRUE(all.startsWith(QStringLiteral("ab\nwww")));
    // The expected boundaries are the true ones except for the huge word, where the search stops
    // `bound` characters either side of the offset, so the reported range is 2 * `bound` wide and
    // not the full word.
    const struct {
        const char* name;
        QAccessible::TextBoundaryType type;
        int offset, start, end;
    } cases[] = {
        {"everything", QAccessible::NoBoundary, 5, 0, count},
        {"the huge line", QAccessible::LineBoundary, 5, 3, kHuge + 4},
        {"the huge word", QAccessible::WordBoundary, kHuge / 2, kHuge / 2 - bound, kHuge / 2 + bound},
        {"a short line after it", QAccessible::LineBoundary, kHuge + 5, kHuge + 4, count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int start = -1, end = -1;
        const QString piece = text->textAtOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_LE(piece.size(), 2 * bound + 1);
        // The range tells how far the unit extends and may exceed the piece returned: the huge
        // line reports 3 MiB and more but hands over 1 MiB. The short line's three characters come
        // back complete.
        EXPECT_EQ(piece.size(), std::min(end - start, bound));
    }
}

TEST_F(Memo, drawsLimeCentredGlyphsOnBlackAndHidesTheSelectionWithoutFocus) {
    Show("\xdb\xdb\xdb\xdb MMMM \xc9\xcd\xcd\xbb");
    const QImage image = Shot(memo);
    int left = image.width(), right = -1;
    // This column is skipped below: inverting turns black into white, which would fail the lime
    // check and widen the measured text.
    const int caretX = memo.PointOf(memo.CaretPos()).x();  // the inverting caret bar
    for (int y = 0; y < memo.CellHeight(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (x == caretX) continue;
            if (p == qRgb(0, 0, 0)) continue;
            // Lime has no red or blue, so even the softened edges of a glyph over black must be
            // shades of pure green.
            EXPECT_EQ(qRed(p), 0);
            EXPECT_EQ(qBlue(p), 0);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GE(right, 0);
    const int width = memo.viewport()->width();
    // The line holds 4 blocks, a blank, 4 letters, a blank and 4 frame characters: 14 cells. Its
    // outer glyphs may leave part of their cells empty, hence the tolerance of one cell.
    const int textWidth = 14 * memo.CellWidth();
    EXPECT_NEAR(left, (width - textWidth) / 2, memo.CellWidth());
    EXPECT_NEAR(right, (width + textWidth) / 2, memo.CellWidth());
    EXPECT_EQ(image.pixel(2, memo.CellHeight() * 3), qRgb(0, 0, 0));

    const QColor highlight = memo.palette().color(QPalette::Active, QPalette::Highlight);
    // One pixel row through the middle of the first line is enough, since the selection's
    // background shows between or beside the letters there.
    auto hasHighlight = [&](const QImage& shot) {
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, memo.CellHeight() / 2) == highlight.rgb()) return true;
        return false;
    };
    memo.SelectAll();
    EXPECT_TRUE(hasHighlight(Shot(memo)));
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    // Losing focus is asynchronous; a picture taken before the other window is active could still
    // show the selection.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(memo.hasFocus());
    EXPECT_FALSE(hasHighlight(Shot(memo)));
}

// Underline and strike-out: the pixels a decoration adds lie in the cells of
// the line they belong to (under the baseline, or across the letters), over
// the whole of that line, and nowhere else.
TEST_F(Memo, decorationsLieUnderOrThroughTheirOwnText) {
    Show("MM MM\r\n\r\nM");
    memo.clearFocus();  // no caret in the picture
    // The reference picture. Caret and text stay the same afterwards, so a pixel that differs from
    // this one was changed by the decoration.
    const QImage plain = Shot(memo);
    const struct {
        const char* name;
        TFontStyles style;
    } cases[] = {{"underline", fsUnderline}, {"strike_out", fsStrikeOut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFont font = memo.Font();
        font.SetStyle(c.style);
        memo.SetFont(font);
        const QImage decorated = Shot(memo);
        const int cellW = memo.CellWidth(), cellH = memo.CellHeight();
        // Characters per row. The empty middle row must gain nothing, which shows that a
        // decoration is as long as its own line and not as wide as the view.
        const int lengths[] = {5, 0, 1};
        int added[3] = {0, 0, 0};
        for (int y = 0; y < decorated.height(); ++y)
            for (int x = 0; x < decorated.width(); ++x) {
                if (decorated.pixel(x, y) == plain.pixel(x, y)) continue;
                const int row = y / cellH;
                ASSERT_LT(row, 3) << "a decoration below the text at y " << y;
                const int left = memo.PointOf(TextPos{static_cast<std::size_t>(row), 0}).x();
                ASSERT_GE(x, left) << "row " << row;
                ASSERT_LT(x, left + lengths[row] * cellW) << "row " << row;
                // The two bands overlap between half and three quarters of the cell, leaving room
                // for how different faces place their lines.
                if (c.style == fsUnderline) EXPECT_GE(y % cellH, cellH / 2) << "an underline above the middle";
                else EXPECT_LT(y % cellH, cellH * 3 / 4) << "a strike-out below the letters";
                ++added[row];
            }
        // Counts changed pixels, so a line one pixel thick across five cells gives 5 * cellW; one
        // pixel may be missing at an end.
        EXPECT_GE(added[0], 5 * cellW - 1) << "the first line is not decorated end to end";
        EXPECT_GE(added[2], cellW - 1);
        EXPECT_EQ(added[1], 0);
    }
}

// Lines kept for drawing are bounded by what they hold, not by their number:
// paging through long lines of tabs keeps a few tens of MiB, not all of them.
TEST_F(Memo, linesKeptForDrawingAreBoundedByTheirMemory) {
    std::string text;
    const std::string tabs(256 << 10, '\t');
    for (int i = 0; i < 200; ++i) text += tabs + "\n";  // 50 MiB; 100 MiB decoded
    Show(text);
    memo.resize(420, 2000);  // many rows on screen at once
    std::size_t most = 0;
    for (int page = 0; page < 20; ++page) {
        Key(Qt::Key_PageDown);
        // Paints at once rather than queuing an update, so the lines of this page are really
        // prepared before the memory is measured.
        memo.viewport()->repaint();
        // The peak is kept rather than the final figure, since a limit exceeded halfway through
        // would otherwise go unseen.
        most = std::max(most, memo.CachedLineBytes());
    }
    // Without this, a view that kept no lines at all would pass the limit below without testing
    // it.
    EXPECT_GT(most, 0u);
    // One of these lines takes 512 KiB once decoded to two bytes a character, so the limit leaves
    // room for 80 of the 200.
    EXPECT_LE(most, std::size_t{40} << 20) << "bytes held for drawing";
}

// A proportional face is drawn proportionally, as a text field draws it, each
// line still centred; a fixed-pitch face keeps the grid of cells.
TEST_F(Memo, proportionalFacesAreDrawnProportionallyFixedOnesOnTheGrid) {
    Show("iiiii\r\nMMMMM\r\nH\tx");
    memo.clearFocus();  // no caret in the picture
    const struct {
        const char* face;
        bool proportional;
    } cases[] = {{"DejaVu Sans", true}, {"DejaVu Sans Mono", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        TFont font = memo.Font();
        font.SetName(c.face);
        font.SetCharset(ANSI_CHARSET);
        font.SetHeight(-16);
        memo.SetFont(font);
        // A substituted face would make the expected proportions meaningless, so the test is
        // skipped when Qt resolves the name to something else.
        if (QFontInfo(ToQFont(memo.Font())).family() != c.face) GTEST_SKIP() << c.face << " is not installed";
        // Measures the laid-out width as the distance between two caret positions; it is compared
        // with the drawn pixels further down.
        auto widthOf = [&](std::size_t line, std::size_t chars) {
            return memo.PointOf(TextPos{line, chars}).x() - memo.PointOf(TextPos{line, 0}).x();
        };
        const int narrow = widthOf(0, 5), wide = widthOf(1, 5);
        // Holds for both faces: the cell is as wide as an "M", so a row of them fills the grid
        // even when the face is proportional.
        EXPECT_EQ(wide, 5 * memo.CellWidth());
        if (c.proportional) {
            EXPECT_LT(narrow, wide / 2) << "every character sits in a cell as wide as M";
        } else {
            EXPECT_EQ(narrow, wide);
            EXPECT_EQ(widthOf(2, 2), 8 * memo.CellWidth());  // the tab reaches column 8
        }
        // Centred by the line's own width, in the picture too.
        const QImage shot = Shot(memo);
        const int view = memo.viewport()->width();
        for (std::size_t line : {0u, 1u}) {
            const int w = widthOf(line, 5);
            EXPECT_NEAR(memo.PointOf(TextPos{line, 0}).x(), (view - w) / 2, 1) << "line " << line;
            int left = shot.width(), right = -1;
            for (int y = static_cast<int>(line) * memo.CellHeight(); y < static_cast<int>(line + 1) * memo.CellHeight(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) != qRgb(0, 0, 0)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, 0) << "line " << line << " not drawn";
            // For a centred line the left and right margins match, so the first and last lit
            // columns add up to about the view's width. The tolerance covers the blank margins
            // inside the outer letters.
            EXPECT_NEAR(left + right, view, memo.CellWidth() / 2 + 2) << "line " << line << " off centre";
            EXPECT_LE(right - left, w + 2) << "line " << line << " drawn wider than laid out";
        }
    }
}

TEST_F(Memo, fontChangeKeepsTextAndCaret) {
    Show(Lines(50));
    // A selection with distinct ends, so that losing the anchor or collapsing it onto the caret
    // would be noticed.
    memo.SetSelection(TextPos{3, 1}, TextPos{4, 2});
    TFont bigger = memo.Font();
    bigger.SetHeight(-24);
    memo.SetFont(bigger);
    EXPECT_EQ(memo.Font().Height(), -24);
    EXPECT_EQ(memo.Text().LineCount(), 51u);
    EXPECT_EQ(memo.CaretPos(), (TextPos{4, 2}));
    EXPECT_EQ(memo.AnchorPos(), (TextPos{3, 1}));
    EXPECT_GT(memo.CellHeight(), 20);
    memo.SetColor(clLime);
    EXPECT_EQ(memo.Color(), clLime);
}

}  // namespace

namespace {

// Runs real files through loading, painting at both ends and copying, and checks the length of the
// copy against a count made line by line from the buffer.
TEST_F(Memo, everyCorpusFileLoadsPaintsAndCopies) {
    const std::string corpus = test::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int files = 0;
    for (QDirIterator it(QString::fromStdString(corpus), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const std::string path = it.next().toStdString();
        SCOPED_TRACE(path);
        memo.LoadFromFile(path);
        Shot(memo);
        // Goes to the end and paints again, so that the last lines are laid out as well as the
        // first screenful.
        Key(Qt::Key_End, Qt::ControlModifier);
        Shot(memo);
        memo.SelectAll();
        // Every character of every line, and one "\n" per line break.
        const QString copied = memo.SelectedText();
        const TextBuffer& text = memo.Text();
        // Starts with the line breaks: n lines have n - 1 of them, each copied as one character
        // whatever its form in the file.
        std::size_t expected = text.LineCount() - 1;
        for (std::size_t i = 0; i < text.LineCount(); ++i) {
            std::size_t length = text.LineLength(i);
            // The rows of colour art are copied without their trailing blanks.
            if (memo.Document().ShowsArt())
                while (length > 0 && memo.LineText(i)[static_cast<qsizetype>(length - 1)] == QLatin1Char(' ')) --length;
            expected += length;
        }
        EXPECT_EQ(static_cast<std::size_t>(copied.size()), expected);
        ++files;
    }
    // A corpus folder that is empty or wrongly set would otherwise pass without loading anything.
    EXPECT_GT(files, 10);
}

}  // namespace

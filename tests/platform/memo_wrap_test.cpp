// Wrapping in the view: long lines broken into centred rows, the file's lines
// kept for caret, copy and the accessible text, today's view when off.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;

namespace {

class Wrap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ShowActive(memo, 400, 240));
    }
    void Show(const std::string& bytes) { memo.SetText(TextBuffer::FromBytes(bytes)); }
    int Columns() const { return memo.viewport()->width() / memo.CellWidth(); }
    QImage Grab() { return memo.viewport()->grab().toImage(); }
    TMemo memo;
};

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Words(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "word" + std::to_string(i % 10) + " ";
    return out;
}

TEST_F(Wrap, offIsTodaysViewPixelForPixel) {
    const std::string text = "short\r\n" + Words(40) + "\r\n" + std::string(300, '\xDB') + "\r\nend";
    Show(text);
    memo.SetSelection(TextPos{1, 3}, TextPos{1, 150});  // scrolled sideways, a selection shown
    const QImage before = Grab();
    EXPECT_FALSE(memo.WordWrap());
    memo.SetWordWrap(true);
    EXPECT_NE(Grab(), before);
    memo.SetWordWrap(false);
    memo.SetSelection(TextPos{1, 3}, TextPos{1, 150});
    EXPECT_EQ(Grab(), before);
}

TEST_F(Wrap, longLinesBecomeCentredRowsAndTheFilesLinesStay) {
    const std::string words = Words(40);  // 240 bytes
    Show("top\r\n" + words + "\r\n" + std::string(100, '\xDB') + "\r\nend");
    memo.SetWordWrap(true);
    const auto pieces = WrapPieces(U16(words), static_cast<std::size_t>(Columns()));
    ASSERT_GT(pieces.size(), 2u);
    // Each row of the long line lies below the last, centred for its own width.
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const QPoint at = memo.PointOf(TextPos{1, pieces[k].begin});
        EXPECT_EQ(at.y(), static_cast<int>(1 + k) * memo.CellHeight()) << k;
        const int width = static_cast<int>(pieces[k].end - pieces[k].begin) * memo.CellWidth();
        EXPECT_EQ(at.x(), (memo.viewport()->width() - width) / 2) << k;
    }
    // Art without blanks is cut at the view's width.
    EXPECT_EQ(memo.PointOf(TextPos{2, static_cast<std::size_t>(Columns())}).x(),
              (memo.viewport()->width() - (100 - Columns()) * memo.CellWidth()) / 2);
    EXPECT_EQ(memo.PointOf(TextPos{3, 0}).y(), static_cast<int>(1 + pieces.size() + 2) * memo.CellHeight());
    // Copy and the accessible text see the file's lines.
    memo.SelectAll();
    EXPECT_EQ(memo.SelectedText().count(QLatin1Char('\n')), 3);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&memo);
    int start = -1, end = -1;
    EXPECT_EQ(iface->textInterface()->textAtOffset(10, QAccessible::LineBoundary, &start, &end).size(),
              static_cast<qsizetype>(words.size() + 2));
    // Down goes row by row; a click lands in the row clicked.
    memo.SetSelection(TextPos{1, 2}, TextPos{1, 2});
    QTest::keyClick(&memo, Qt::Key_Down);
    EXPECT_EQ(memo.CaretPos().line, 1u);
    EXPECT_GE(memo.CaretPos().col, pieces[1].begin);
    EXPECT_LT(memo.CaretPos().col, pieces[1].end + 1);
    const QPoint second = memo.PointOf(TextPos{1, pieces[2].begin + 2});
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, second + QPoint(1, memo.CellHeight() / 2));
    EXPECT_EQ(memo.CaretPos(), (TextPos{1, pieces[2].begin + 2}));
}

TEST_F(Wrap, resizingRewrapsAndOffGivesTheLinesBack) {
    Show(Words(300));
    memo.SetWordWrap(true);
    const int rows = memo.verticalScrollBar()->maximum() + memo.verticalScrollBar()->pageStep();
    memo.resize(250, 240);
    QApplication::processEvents();
    EXPECT_GT(memo.verticalScrollBar()->maximum() + memo.verticalScrollBar()->pageStep(), rows);
    EXPECT_EQ(memo.PointOf(TextPos{0, WrapPieces(U16(Words(300)), static_cast<std::size_t>(Columns()))[1].begin}).y(),
              memo.CellHeight());
    memo.SetWordWrap(false);
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0);
}

// A live resize, many widths in a row, ends as one resize to the last width
// does: the same rows, top line, caret, selection and picture.
TEST_F(Wrap, aBurstOfResizesEndsAsOneResize) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::to_string(i) + " " + Words(20 + i % 17) + (i % 5 ? "\r\n" : "\t\n");
    TMemo direct;
    ASSERT_TRUE(test::ShowActive(direct, 400, 240));
    for (TMemo* view : {&memo, &direct}) {
        view->SetText(TextBuffer::FromBytes(text));
        view->SetWordWrap(true);
        view->SetSelection(TextPos{21, 7}, TextPos{23, 30});
        // Line 20 at the top.
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->value() + view->PointOf(TextPos{20, 0}).y() / view->CellHeight());
        ASSERT_EQ(view->FirstVisibleLine(), 20u);
    }
    for (int width = 400; width > 150; width -= 7) {
        memo.resize(width, 240);
        QApplication::processEvents();
    }
    for (int width = 150; width < 300; width += 11) memo.resize(width, 240);
    memo.resize(300, 240);
    direct.resize(300, 240);
    QApplication::processEvents();
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), direct.verticalScrollBar()->maximum());
    EXPECT_EQ(memo.verticalScrollBar()->value(), direct.verticalScrollBar()->value());
    EXPECT_EQ(memo.FirstVisibleLine(), 20u);
    EXPECT_EQ(memo.CaretPos(), direct.CaretPos());
    EXPECT_EQ(memo.AnchorPos(), direct.AnchorPos());
    EXPECT_EQ(memo.PointOf(memo.CaretPos()), direct.PointOf(direct.CaretPos()));
    EXPECT_EQ(memo.SelectedText(), direct.SelectedText());
    // Each with the focus, which shows the selection and the caret.
    const auto picture = [](TMemo& view) {
        view.activateWindow();
        view.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        return view.viewport()->grab().toImage();
    };
    EXPECT_EQ(picture(memo), picture(direct));
}

// Home and End keep to the row shown; Shift extends by rows; Ctrl still goes
// to the text's ends, and without wrapping to the line's.
TEST_F(Wrap, homeAndEndGoToTheEndsOfTheRowShown) {
    const std::string words = Words(60);
    const std::string art(100, '\xDB');  // cut without blanks
    Show(words + "\r\n" + art);
    memo.SetWordWrap(true);
    const auto pieces = WrapPieces(U16(words), static_cast<std::size_t>(Columns()));
    ASSERT_GT(pieces.size(), 2u);
    const auto cut = WrapPieces(U16(art), static_cast<std::size_t>(Columns()));
    ASSERT_GT(cut.size(), 1u);
    struct Case {
        TextPos from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextPos anchor, caret;
    };
    const TextPos mid{0, pieces[1].begin + 3};
    const TextPos artMid{1, cut[0].begin + 3};
    const std::vector<Case> cases{
        {mid, Qt::Key_Home, {}, {0, pieces[1].begin}, {0, pieces[1].begin}},
        {mid, Qt::Key_End, {}, {0, pieces[1].end}, {0, pieces[1].end}},
        {mid, Qt::Key_End, Qt::ShiftModifier, mid, {0, pieces[1].end}},
        {mid, Qt::Key_Home, Qt::ShiftModifier, mid, {0, pieces[1].begin}},
        {TextPos{0, 2}, Qt::Key_End, {}, {0, pieces[0].end}, {0, pieces[0].end}},
        // A row cut inside a run of blocks: the caret stays on it, before its last cell.
        {artMid, Qt::Key_End, {}, {1, cut[0].end - 1}, {1, cut[0].end - 1}},
        {TextPos{1, cut.back().begin + 1}, Qt::Key_End, {}, {1, art.size()}, {1, art.size()}},
        {mid, Qt::Key_Home, Qt::ControlModifier, {}, {}},
        {mid, Qt::Key_End, Qt::ControlModifier, {1, art.size()}, {1, art.size()}},
    };
    for (const Case& c : cases) {
        memo.SetSelection(c.from, c.from);
        QTest::keyClick(&memo, c.key, c.modifiers);
        EXPECT_EQ(memo.AnchorPos(), c.anchor) << c.from.line << ":" << c.from.col << " key " << c.key;
        EXPECT_EQ(memo.CaretPos(), c.caret) << c.from.line << ":" << c.from.col << " key " << c.key;
        // The caret is drawn in the row it was in.
        EXPECT_EQ(memo.PointOf(memo.CaretPos()).y(), memo.PointOf(c.modifiers & Qt::ControlModifier ? c.caret : c.from).y());
    }
    memo.SetWordWrap(false);
    memo.SetSelection(mid, mid);
    QTest::keyClick(&memo, Qt::Key_End);
    EXPECT_EQ(memo.CaretPos(), (TextPos{0, words.size()}));
    QTest::keyClick(&memo, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(memo.CaretPos(), (TextPos{0, 0}));
    EXPECT_EQ(memo.AnchorPos(), (TextPos{0, words.size()}));
}

TEST_F(Wrap, aHugeLineWrapsAndShowsItsEnd) {
    std::string line;
    line.reserve(50u << 20);
    while (line.size() < (50u << 20)) line += "\xDB\xDB\xDB\xDB\xDB\xDB\xDB lorem ipsum ";
    Show(line);
    memo.SetWordWrap(true);
    const TextPos end{0, line.size()};
    memo.SetSelection(end, end);
    const QPoint at = memo.PointOf(end);
    EXPECT_GE(at.y(), 0);
    EXPECT_LT(at.y(), memo.viewport()->height());
    EXPECT_EQ(memo.ScrollX(), 0);
}

}  // namespace

// An error while the view paints: the paint goes on with what it can draw,
// and the error is reported once, not at every repaint. The allocation that
// fails is chosen by this test, which replaces the global operator new.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "test_support.h"

namespace {

// While set, every allocation of at least this many bytes fails.
std::atomic<std::size_t> g_failFrom{0};

void* Allocate(std::size_t size) {
    const std::size_t from = g_failFrom;
    if (from && size >= from) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace glintra;

int LitPixelsInRow(const QImage& image, int top, int height) {
    int lit = 0;
    for (int y = top; y < top + height && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) ++lit;
    return lit;
}

TEST(MemoPaintErrors, aLineThatCannotBeDrawnLeavesTheOthersAndOneReport) {
    TMemo memo;
    memo.resize(420, 220);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    // A long line of tabs needs a block of its own to be laid out (where each
    // of its parts starts); the lines around it do not.
    memo.SetText(TextBuffer::FromBytes("MM\n" + std::string(16 << 20, '\t') + "\nMM\n"));
    const int before = TApplication::Instance()->ErrorBoxesShown();
    test::ModalWatch watch;
    QImage shot;
    g_failFrom = 16 << 10;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(memo.viewport()->repaint());
        shot = memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::qWait(50);  // the report, and the repaint its box causes
    }
    g_failFrom = 0;
    const int h = memo.CellHeight();
    EXPECT_GT(LitPixelsInRow(shot, 0, h), 0) << "the line above was not drawn";
    EXPECT_GT(LitPixelsInRow(shot, 2 * h, h), 0) << "the line below was not drawn";
    ASSERT_EQ(TApplication::Instance()->ErrorBoxesShown() - before, 1);
    ASSERT_EQ(watch.Seen().size(), 1u);
    EXPECT_TRUE(watch.Seen()[0].IsErrorBox());
    EXPECT_EQ(watch.Seen()[0].text, "Out of memory.");

    // With memory again the paint succeeds, and nothing more is reported.
    memo.viewport()->repaint();
    QTest::qWait(50);
    EXPECT_EQ(TApplication::Instance()->ErrorBoxesShown() - before, 1);
}

// A step of a picture that runs out of memory, with no memory left for
// anything while that failure unwinds: the failure reaches the caller (the
// error box), the program goes on, and the view keeps its own size.
TEST(MemoPaintErrors, aPictureThatRunsOutOfMemoryLeavesTheViewItsOwnSize) {
    TMemo memo;
    memo.resize(420, 220);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "\xDB\xDB line\r\n";
    memo.SetText(TextBuffer::FromBytes(text));
    const int cellHeight = memo.CellHeight();
    struct OutOfMemory : PictureSteps {
        bool Due() override { return true; }
        bool Report(std::uint64_t, std::uint64_t) override {
            g_failFrom = 1;
            throw std::bad_alloc();
        }
    } steps;
    const std::function<void()> runs[] = {
        [&] { memo.SavePicture(QDir::tempPath().toStdString() + "/glintra-never-written.png", 2, &steps); },
        [&] { memo.SavePicture(QDir::tempPath().toStdString() + "/glintra-never-written.png", 1, &steps); },
    };
    for (const auto& run : runs) {
        bool noMemory = false;
        try {
            run();
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
        g_failFrom = 0;
        EXPECT_TRUE(noMemory);
        QTest::qWait(50);
        memo.viewport()->repaint();
        EXPECT_EQ(memo.CellHeight(), cellHeight);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/glintra-never-written.png")));
}

}  // namespace

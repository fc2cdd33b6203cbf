// Words of a line: the runs a double click takes, the steps a word left and
// right, and the runs a screen reader asks for.
#include <gtest/gtest.h>

#include <string>

#include "core/text/words.h"

using namespace glintra;

namespace {

// "ab  cd\te": a word, two spaces, a word, a tab, a word.
const std::u16string kLine = u"ab  cd\te";

TEST(Words, runsAndDoubleClickSpans) {
    struct Case {
        std::size_t at;
        TextSpan run, word;
    };
    for (const Case& c : {Case{0, {0, 2}, {0, 4}}, Case{1, {0, 2}, {0, 4}}, Case{2, {2, 4}, {2, 4}},
                          Case{3, {2, 4}, {2, 4}}, Case{5, {4, 6}, {4, 7}}, Case{6, {6, 7}, {6, 7}},
                          Case{7, {7, 8}, {7, 8}}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(RunAt(kLine, c.at), c.run);
        EXPECT_EQ(WordAt(kLine, c.at), c.word);
    }
    // Only space and tab part words: a no-break space or a letter beyond ASCII does not.
    EXPECT_EQ(RunAt(u"\u00E9\u00A0x y", 0), (TextSpan{0, 3}));
    EXPECT_EQ(WordAt(u"  x", 0), (TextSpan{0, 2}));
}

TEST(Words, stepsAWordLeftAndRight) {
    struct Case {
        std::size_t from, left, right;
    };
    for (const Case& c : {Case{0, 0, 4}, Case{1, 0, 4}, Case{2, 0, 4}, Case{4, 0, 7}, Case{5, 4, 7},
                          Case{7, 4, 8}, Case{8, 7, 8}, Case{99, 7, 8}}) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(WordLeftOf(kLine, c.from), c.left);
        EXPECT_EQ(WordRightOf(kLine, c.from), c.right);
    }
    EXPECT_EQ(WordLeftOf(u"", 0), 0u);
    EXPECT_EQ(WordRightOf(u"", 0), 0u);
    EXPECT_EQ(WordLeftOf(u"  x", 1), 0u);
    EXPECT_EQ(WordRightOf(u"  x", 0), 2u);
}

}  // namespace

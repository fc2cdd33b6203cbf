// The file-name mask match: whole name, "*" for any run, ASCII-only case folding.
#include <gtest/gtest.h>

#include <string>

#include "core/files/mask.h"

namespace glintra {
namespace {

struct MaskCase {
    std::string name;
    std::string mask;
    bool matches;
};

class MaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTable, MatchesWholeNameIgnoringAsciiCase) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << "name '" << c.name << "' mask '" << c.mask << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTable,
    ::testing::Values(
        MaskCase{"readme.nfo", "*.nfo", true}, MaskCase{"Readme.NFO", "*.nfo", true},
        MaskCase{"x.Nfo", "*.nfo", true}, MaskCase{"a.b.nfo", "*.nfo", true},
        MaskCase{".nfo", "*.nfo", true},  // a name that is only the extension
        MaskCase{"a.nfo.bak", "*.nfo", false}, MaskCase{"nfo", "*.nfo", false},
        MaskCase{"a.nfox", "*.nfo", false}, MaskCase{"a_nfo", "*.nfo", false},
        MaskCase{"a.nf", "*.nfo", false}, MaskCase{"", "*.nfo", false},
        MaskCase{"file_id.DIZ", "*.diz", true}, MaskCase{"file_id.dIz", "*.diz", true},
        MaskCase{"a.nfo", "*.diz", false},
        // "*" matches also an empty run, anywhere and more than once.
        MaskCase{"", "*", true}, MaskCase{"abc", "*", true}, MaskCase{"abc", "a*", true},
        MaskCase{"abc", "*c", true}, MaskCase{"abc", "a*b*c", true}, MaskCase{"ac", "a*b*c", false},
        MaskCase{"aXbYc", "a*b*c", true}, MaskCase{"abcabc", "*abc", true},
        MaskCase{"abcab", "*abc", false}, MaskCase{"abc", "abc**", true},
        // Without "*" the lengths must agree.
        MaskCase{"abc", "abc", true}, MaskCase{"abcd", "abc", false}, MaskCase{"ab", "abc", false},
        // Only A-Z fold: other bytes compare as they are (Latin-1 and UTF-8 letters).
        MaskCase{"\xC9.nfo", "\xE9.nfo", false}, MaskCase{"\xC3\x89.nfo", "\xC3\xA9.nfo", false},
        MaskCase{"caf\xE9.NFO", "*.nfo", true}, MaskCase{"[.nfo", "{.nfo", false},
        MaskCase{"@.nfo", "`.nfo", false},  // 0x40/0x60 differ by the case bit but are no letters
        // "?" is not special in the masks in use: it is a plain byte.
        MaskCase{"a.nfo", "?.nfo", false}, MaskCase{"?.nfo", "?.nfo", true}));

TEST(Mask, LongNamesStayFast) {
    // A pathological name against a mask with several stars must not explode.
    const std::string name(20000, 'a');
    EXPECT_FALSE(MatchesMask(name, "*a*a*a*a*b"));
    EXPECT_TRUE(MatchesMask(name + ".nfo", "*.NFO"));
}

}  // namespace
}  // namespace glintra

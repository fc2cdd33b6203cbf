// Addresses found in a line of shown text: which, where they end, what opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/link_finder.h"

using glintra::FindLinks;
using glintra::FoundLink;

namespace {

// Feeds lines of text to FindLinks and checks each address found in two ways: the url it opens and
// the stretch of the line it covers. The parameterised test cuts that stretch out by begin and
// end, so a wrong offset fails even when the url is right. Three plain tests after the table use
// lines built around a length limit and parts of a line cut at their edges.
struct LinkCase {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> urls;  // what each found address opens, in order
    std::vector<std::u16string> texts = {};  // the text each covers, when not the url itself
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, foundAsTheTableSays) {
    const LinkCase& c = GetParam();
    const std::vector<FoundLink> found = FindLinks(c.line);
    // Has to stop the test here: the loop indexes c.urls by the number found, which would run past
    // the end if FindLinks returned more than the row lists.
    ASSERT_EQ(found.size(), c.urls.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].url, c.urls[i]) << i;
        const std::u16string covered = c.line.substr(found[i].begin, found[i].end - found[i].begin);
        EXPECT_EQ(covered, i < c.texts.size() ? c.texts[i] : c.urls[i]) << i;
    }
}

// Each row name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores. A row with an empty url list expects no address at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    ::testing::Values(
        LinkCase{"plain_http", u"site: http://example.com/x ok", {u"http://example.com/x"}},
        LinkCase{"https_and_ftp", u"https://a.org ftp://files.b.net/pub", {u"https://a.org", u"ftp://files.b.net/pub"}},
        LinkCase{"scheme_case_kept", u"HTTP://Example.COM", {u"HTTP://Example.COM"}},
        LinkCase{"www_opens_as_http", u"[www.group.org]", {u"http://www.group.org"}, {u"www.group.org"}},
        LinkCase{"mail", u"mail me: joe.doe+nfo@mail.example.ru.", {u"mailto:joe.doe+nfo@mail.example.ru"},
                 {u"joe.doe+nfo@mail.example.ru"}},
        LinkCase{"trailing_sentence_marks", u"see http://a.com/x.html, or http://b.com!?.", {u"http://a.com/x.html", u"http://b.com"}},
        LinkCase{"quotes_end_it", u"'http://a.com/q' \"www.b.com\"", {u"http://a.com/q", u"http://www.b.com"}, {u"http://a.com/q", u"www.b.com"}},
        LinkCase{"closing_bracket_outside", u"(http://a.com/wiki)", {u"http://a.com/wiki"}},
        LinkCase{"closing_bracket_inside", u"(http://a.com/wiki/Foo_(bar))", {u"http://a.com/wiki/Foo_(bar)"}},
        LinkCase{"query_port_fragment", u"http://user@a.com:8080/p?q=1&r=2#top;", {u"http://user@a.com:8080/p?q=1&r=2#top"}},
        LinkCase{"art_www", u"www.___.___  www..  www.x", {}},
        LinkCase{"scheme_alone", u"http://   https://.  ftp://-", {}},
        LinkCase{"no_tld", u"http://localhost/ http://a.1", {}},
        LinkCase{"inside_a_word", u"xhttp://a.com swww.b.com", {}},
        LinkCase{"box_and_block_end_it", u"\u2551http://a.com\u2551\u2588www.b.org\u2593", {u"http://a.com", u"http://www.b.org"},
                 {u"http://a.com", u"www.b.org"}},
        LinkCase{"control_ends_it", u"http://a.com\u0007x", {u"http://a.com"}},
        LinkCase{"cyrillic_around", u"Сайт группы:www.пример.рф, почта: адрес@почта.рф", {u"http://www.пример.рф", u"mailto:адрес@почта.рф"},
                 {u"www.пример.рф", u"адрес@почта.рф"}},
        LinkCase{"cyrillic_text_is_no_address", u"Привет.мир и т.д.", {}},
        LinkCase{"ipv4", u"ftp://10.0.0.1/pub ftp://999.1.1.1", {u"ftp://10.0.0.1/pub"}},
        LinkCase{"mail_needs_a_domain", u"@group me@ me@x me@.com a@b.c", {}},
        LinkCase{"mail_after_a_label", u"E-mail:crew@group.net", {u"mailto:crew@group.net"}, {u"crew@group.net"}},
        LinkCase{"bad_port", u"http://a.com:port/", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Links, anAddressOfTenThousandCharactersIsFoundWhole) {
    const std::u16string path(10000, u'a');
    const std::u16string line = u"go http://a.com/" + path + u" now";
    const std::vector<FoundLink> found = FindLinks(line);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].begin, 3u);
    EXPECT_EQ(found[0].end, 3u + 13 + path.size());
}

// The 13 characters before the run push the address past kMaxLinkLength. It is dropped whole
// rather than shortened, and the search still goes on to the next address.
TEST(Links, aRunLongerThanAnyAddressIsArt) {
    const std::u16string line = u"http://a.com/" + std::u16string(glintra::kMaxLinkLength, u'x') + u" www.b.com";
    const std::vector<FoundLink> found = FindLinks(line);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].url, u"http://www.b.com");
}

// The two flags tell that the text was cut at its start and at its end. An address touching such
// an edge may be only a piece of a longer one, so just the middle one is kept.
TEST(Links, aCutPartDropsAddressesThatTouchItsCutEdges) {
    const std::u16string part = u"example.com/x http://b.org y http://c.net/long";
    const std::vector<FoundLink> found = FindLinks(part, true, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].url, u"http://b.org");
    EXPECT_EQ(FindLinks(u"www.a.com", true, false).size(), 0u);
    // One blank in front moves the address off the cut start, and its end may touch the edge
    // because the end flag is false.
    EXPECT_EQ(FindLinks(u" www.a.com", true, false).size(), 1u);
}

}  // namespace

// Addresses found in a line of shown text: which, where they end, what opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/link_finder.h"

using glintra::FindLinks;
using glintra::FoundLink;

namespace {

struct LinkCase {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> urls;        // what each found address opens, in order
    // Matched with urls by index. A row may leave it out, or stop early when the remaining texts
    // equal their urls; an entry before a differing one must be written even if it equals its url,
    // as in quotes_end_it.
    std::vector<std::u16string> texts = {};  // the text each covers, when not the url itself
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// For messages: the text with every character outside ASCII as "?".
std::string Narrow(std::u16string_view text) {
    std::string out;
    // Works by UTF-16 unit, so a character outside the basic plane, stored as a surrogate pair,
    // gives two question marks.
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Holds no state and only binds the parameter type. The table's tests are registered as
// Table/Links, so the plain TEST(Links, ...) cases below form a separate suite despite the shared
// name.
class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, foundAsTheTableSays) {
    const LinkCase& c = GetParam();
    const std::vector<FoundLink> found = FindLinks(c.line);
    // Has to stop the test on a mismatch: the loop runs over found but indexes c.urls, and an
    // extra link would read past its end.
    ASSERT_EQ(found.size(), c.urls.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].url, c.urls[i]) << i;
        const std::u16string covered = c.line.substr(found[i].begin, found[i].end - found[i].begin);
        EXPECT_EQ(covered, i < c.texts.size() ? c.texts[i] : c.urls[i]) << i;
    }
}

// A row with an empty url list states that nothing may be found. The lambda at the end turns each
// row's name into the test's name, so names must be unique and made of ASCII letters, digits and
// underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    ::testing::Values(
        LinkCase{"plain_http", u"site: http://example.com/x ok", {u"http://example.com/x"}},
        LinkCase{"https_and_ftp", u"https://a.org ftp://files.b.net/pub", {u"https://a.org", u"ftp://files.b.net/pub"}},
        LinkCase{"scheme_case_kept", u"HTTP://Example.COM", {u"HTTP://Example.COM"}},
        LinkCase{"www_opens_as_http", u"[www.group.org]", {u"http://www.group.org"}, {u"www.group.org"}},
        LinkCase{"mail", u"mail me: joe.doe+nfo@mail.example.ru.", {u"mailto:joe.doe+nfo@mail.example.ru"}, {u"joe.doe+nfo@mail.example.ru"}},
        LinkCase{"trailing_sentence_marks", u"see http://a.com/x.html, or http://b.com!?.", {u"http://a.com/x.html", u"http://b.com"}},
        LinkCase{"quotes_end_it", u"'http://a.com/q' \"www.b.com\"", {u"http://a.com/q", u"http://www.b.com"}, {u"http://a.com/q", u"www.b.com"}},
        LinkCase{"closing_bracket_outside", u"(http://a.com/wiki)", {u"http://a.com/wiki"}},
        LinkCase{"closing_bracket_inside", u"(http://a.com/wiki/Foo_(bar))", {u"http://a.com/wiki/Foo_(bar)"}},
        LinkCase{"query_port_fragment", u"http://user@a.com:8080/p?q=1&r=2#top;", {u"http://user@a.com:8080/p?q=1&r=2#top"}},
        LinkCase{"art_www", u"www.___.___  www..  www.x", {}},
        LinkCase{"scheme_alone", u"http://   https://.  ftp://-", {}},
        LinkCase{"no_tld", u"http://localhost/ http://a.1", {}},
        LinkCase{"inside_a_word", u"xhttp://a.com swww.b.com", {}},
        LinkCase{"box_and_block_end_it", u"\u2551http://a.com\u2551\u2588www.b.org\u2593", {u"http://a.com", u"http://www.b.org"}, {u"http://a.com", u"www.b.org"}},
        LinkCase{"control_ends_it", u"http://a.com\u0007x", {u"http://a.com"}},
        LinkCase{"cyrillic_around", u"Сайт группы:www.group.ru, почта:crew@group.ru.", {u"http://www.group.ru", u"mailto:crew@group.ru"}, {u"www.group.ru", u"crew@group.ru"}},
        LinkCase{"ascii_only", u"www.пример.рф адрес@почта.рф http://пример.рф", {}},
        LinkCase{"first_non_ascii_ends_it", u"\u03B5www.scene.org\u03B5 \u00DF@group.com \u00E9crew@group.com\u00E9 http://a.com/caf\u00E9", {u"http://www.scene.org", u"mailto:crew@group.com", u"http://a.com/caf"}, {u"www.scene.org", u"crew@group.com", u"http://a.com/caf"}},
        LinkCase{"irc", u"#scene on irc://irc.efnet.org/#scene or IRCS://irc.libera.chat:6697/#art.", {u"irc://irc.efnet.org/#scene", u"IRCS://irc.libera.chat:6697/#art"}},
        LinkCase{"no_other_scheme", u"gopher://a.com news://a.com ircx://a.com telnet://a.com xirc://a.com", {}},
        LinkCase{"port_at_most_65535", u"http://127.0.0.1:99999/ http://a.com:65536 http://a.com:65535/x", {u"http://a.com:65535/x"}},
        LinkCase{"marks_no_address_holds_end_it", u"http://a.com/{}| http://b.com/x^y http://c.com/`z` http://d.com/\\e http://e.com/<f>", {u"http://a.com/", u"http://b.com/x", u"http://c.com/", u"http://d.com/", u"http://e.com/"}},
        LinkCase{"escapes_whole_or_none", u"http://a.com/%zz http://b.com/%4 www.c.com/100% http://d.com/%41%2f", {u"http://d.com/%41%2f"}},
        LinkCase{"one_at_sign", u"http://a@b@c.com/ a@b@c.com x@y.com@z.com http://u:p@d.com/", {u"http://u:p@d.com/"}},
        LinkCase{"www_has_no_user_part", u"www.bank.com@evil.org/x www.a.org/@b", {u"mailto:www.bank.com@evil.org", u"http://www.a.org/@b"}, {u"www.bank.com@evil.org", u"www.a.org/@b"}},
        LinkCase{"mail_escapes", u"a%zz@b.com a%41@b.com", {u"mailto:a%41@b.com"}, {u"a%41@b.com"}},
        LinkCase{"cyrillic_text_is_no_address", u"Привет.мир и т.д.", {}},
        LinkCase{"ipv4", u"ftp://10.0.0.1/pub ftp://999.1.1.1", {u"ftp://10.0.0.1/pub"}},
        LinkCase{"mail_needs_a_domain", u"@group me@ me@x me@.com a@b.c", {}},
        LinkCase{"mail_after_a_label", u"E-mail:crew@group.net", {u"mailto:crew@group.net"}, {u"crew@group.net"}},
        LinkCase{"bad_port", u"http://a.com:port/", {}},
        LinkCase{"host_running_into_a_dash", u"http://jurassicpack.de-' www.group.org-", {u"http://jurassicpack.de", u"http://www.group.org"}, {u"http://jurassicpack.de", u"www.group.org"}},
        LinkCase{"host_running_into_signs", u"http://www.Dcforums.net-====:: ftp://a.com=== http://b.org-~~~", {u"http://www.Dcforums.net", u"ftp://a.com", u"http://b.org"}},
        LinkCase{"host_running_into_a_sentence", u"kas1e@yandex.ru.I hope, http://a.com.I see, www.b.org.2", {u"mailto:kas1e@yandex.ru", u"http://a.com", u"http://www.b.org"}, {u"kas1e@yandex.ru", u"http://a.com", u"www.b.org"}},
        LinkCase{"user_part_kept_when_cut", u"http://u:p@d.com-==", {u"http://u:p@d.com"}},
        // a dash followed by more of a name is no tail of signs: no host to cut back to
        LinkCase{"host_going_on_after_a_dash", u"http://a.com-b/x http://a.com-1 www.b.com-x c@d.com-e", {}},
        LinkCase{"cut_back_still_needs_a_host", u"http://a-==== http://a.b-==== www.b-=== x@b.c.", {}},
        // a broken port, path or escape after the host is no tail of signs
        LinkCase{"no_cut_before_a_broken_path", u"www.c.com/% http://a.com:=== http://b.com/%%% http://c.com?%", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines made of address pieces, marks and letters of other scripts, where the
// finder's edges lie: every address found holds ASCII only, covers exactly the
// text it opens, passes the opening rule, and they come in order.
TEST(Links, everyAddressFoundPassesTheOpeningRule) {
    // Many pieces sit on either side of a limit: 65535 and 65536 for ports, %41 against %4 and %zz
    // for escapes, and "0.0.0." followed by 255 or 256 for the last number of an IPv4 host.
    const std::vector<std::u16string> pieces{
        u"http://", u"https://", u"ftp://", u"irc://", u"ircs://", u"www.", u"mailto:", u"@", u"@@", u"a", u"b.com", u"x.org",
        u"c", u".", u"..", u":", u"99999", u"65535", u"65536", u"80", u"/", u"%", u"%4", u"%41", u"%zz", u"{", u"}", u"|",
        u"'", u"$", u"(", u")", u"[", u"]", u"?", u"#", u"&", u"=", u"-", u"_", u"~", u"xn--", u"1", u"255", u"256", u"0.0.0.",
        u" ", u"\u03B5", u"\u00DF", u"\u00FC", u"\u2551", u"\"", u"^", u"`", u"\\", u"<", u">", u",", u";", u"!", u"*", u"+"};
    const std::vector<std::u16string> starts{u"http://", u"https://", u"ftp://", u"irc://", u"ircs://", u"www.", u"a@", u"http://u:p@"};
    const std::vector<std::u16string> hosts{u"b.com", u"x.org", u"a.b.net", u"10.0.0.1", u"xn--a.com", u"b.com:"};
    // A fixed seed makes a failing line come back on the next run of the same build.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly; the lowest one merely alternates.
        // Dropping eight bits keeps next() % 4 from cycling through the same four values.
        return seed >> 8;
    };
    std::size_t addresses = 0;
    for (int n = 0; n < 40000; ++n) {
        std::u16string line;
        // A few pieces, an address's start and host most of the time, more pieces.
        for (std::uint32_t k = next() % 4; k > 0; --k) line += pieces[next() % pieces.size()];
        // Added in about three lines of four, because pieces drawn singly seldom line up as a
        // start and a host. The pieces that follow are joined on without a space, so they test
        // where the address ends.
        if (next() % 4 != 0) line += starts[next() % starts.size()] + hosts[next() % hosts.size()];
        for (std::uint32_t k = next() % 10; k > 0; --k) line += pieces[next() % pieces.size()];
        std::size_t after = 0;
        for (const FoundLink& link : FindLinks(line)) {
            ++addresses;
            ASSERT_TRUE(glintra::IsOpenableAddress(link.url)) << Narrow(link.url);
            // Equality is allowed: an address may begin right where the previous one ended, but
            // may not overlap it.
            ASSERT_LE(after, link.begin);
            ASSERT_LT(link.begin, link.end);
            const std::u16string covered = line.substr(link.begin, link.end - link.begin);
            ASSERT_TRUE(link.url.ends_with(covered));
            for (char16_t c : covered) ASSERT_LT(c, 0x80);
            after = link.end;
        }
    }
    // The checks above sit inside the loop over found links, so a finder that returned nothing
    // would pass them all. This demands more than one address per four lines on average.
    EXPECT_GT(addresses, 10000u);  // the pieces do make addresses
}

TEST(Links, theOpeningRule) {
    for (const char16_t* url : {u"http://a.com", u"HTTPS://a.com:443/x?y=1#z", u"ftp://u:p@10.0.0.1/pub", u"irc://irc.efnet.org/#scene",
                                u"ircs://irc.libera.chat:6697", u"mailto:crew@group.net", u"http://a.com/%41"})
        EXPECT_TRUE(glintra::IsOpenableAddress(url)) << Narrow(url);
    for (const char16_t* url : {u"", u"file:///etc/passwd", u"javascript:alert(1)", u"smb://host/share", u"http://a b.com",
                                u"http://localhost/", u"http://a.com:65536/", u"http://a.com/{x}", u"http://a.com/%g0",
                                u"http://a@b@c.com/", u"mailto:a@b@c.com", u"mailto:.a@b.com", u"http://www.пример.рф",
                                u"http:/a.com", u"http://", u"mailto:", u"news:a.com", u"http://a.com/\u00E9"})
        EXPECT_FALSE(glintra::IsOpenableAddress(url)) << Narrow(url);
}

TEST(Links, anAddressOfTenThousandCharactersIsFoundWhole) {
    const std::u16string path(10000, u'a');
    const std::u16string line = u"go http://a.com/" + path + u" now";
    const std::vector<FoundLink> found = FindLinks(line);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].begin, 3u);
    EXPECT_EQ(found[0].end, 3u + 13 + path.size());
}

TEST(Links, aRunLongerThanAnyAddressIsArt) {
    // The first run is 13 units over the limit. It must be dropped whole, not cut to an address
    // that fits, and the search must go on to the address after the space.
    const std::u16string line = u"http://a.com/" + std::u16string(glintra::kMaxLinkLength, u'x') + u" www.b.com";
    const std::vector<FoundLink> found = FindLinks(line);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].url, u"http://www.b.com");
}

TEST(Links, aCutPartDropsAddressesThatTouchItsCutEdges) {
    const std::u16string part = u"example.com/x http://b.org y http://c.net/long";
    // The two flags say that the line was cut at its start and at its end. The address ending on
    // the last unit may go on beyond the cut, so it is dropped; the middle one has a space on both
    // sides and stays.
    const std::vector<FoundLink> found = FindLinks(part, true, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].url, u"http://b.org");
    // Looks complete, but begins at offset 0 of a cut start, where the unseen text before it could
    // belong to it. One leading space in the next check settles that, and touching the end does no
    // harm there because the end is not cut.
    EXPECT_EQ(FindLinks(u"www.a.com", true, false).size(), 0u);
    EXPECT_EQ(FindLinks(u" www.a.com", true, false).size(), 1u);
}

}  // namespace

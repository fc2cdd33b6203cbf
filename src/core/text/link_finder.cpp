#include "core/text/link_finder.h"

#include <algorithm>
#include <array>

namespace glintra {

namespace {

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Every character outside ASCII is a boundary: an address glued to a letter
// of another script still starts there.
bool IsWordChar(char16_t c) { return IsAsciiAlnum(c) || c == u'_'; }

bool IsHostChar(char16_t c) { return IsAsciiAlnum(c) || c == u'-' || c == u'.'; }

// The characters an address may hold: letters, digits and the marks that
// have a meaning in one. Blanks, quotation marks, <>, braces, |, \, ^ and `
// may not stand in one unescaped, so they end it.
bool IsUrlChar(char16_t c) {
    if (IsAsciiAlnum(c)) return true;
    switch (c) {
    case u'-':
    case u'.':
    case u'_':
    case u'~':
    case u':':
    case u'/':
    case u'?':
    case u'#':
    case u'[':
    case u']':
    case u'@':
    case u'!':
    case u'$':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u';':
    case u'=':
    case u'%':
        return true;
    default:
        return false;
    }
}

// A user part (before "@" in an address with a scheme): no separators of the
// address's own parts.
bool IsUserInfoChar(char16_t c) { return IsUrlChar(c) && std::u16string_view(u"/?#[]@").find(c) == std::u16string_view::npos; }

bool IsMailLocalChar(char16_t c) {
    return IsAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

constexpr std::array<std::u16string_view, 5> kSchemes{u"http://", u"https://", u"ftp://", u"irc://", u"ircs://"};

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[at + i]) != prefix[i]) return false;
    return true;
}

bool IsAllDigits(std::u16string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// A host name of two labels or more whose last label is letters only, or a
// dotted IPv4 address. Runs of dots, underscores and the like are art.
bool IsValidHost(std::u16string_view host, std::size_t minLabels) {
    if (host.empty() || host.size() > 253) return false;
    std::array<std::u16string_view, 4> ipv4{};
    std::size_t labels = 0;
    std::u16string_view last;
    bool numeric = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find(u'.', start);
        const std::u16string_view label = host.substr(start, dot == std::u16string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-') return false;
        for (char16_t c : label)
            if (!(IsAsciiAlnum(c) || c == u'-')) return false;
        if (labels < ipv4.size()) ipv4[labels] = label;
        numeric = numeric && IsAllDigits(label);
        ++labels;
        last = label;
        if (dot == std::u16string_view::npos) break;
        start = dot + 1;
    }
    if (numeric) {
        if (labels != 4) return false;
        for (std::u16string_view part : ipv4)
            if (part.size() > 3 || (part.size() == 3 && part > u"255")) return false;
        return true;
    }
    if (labels < minLabels || last.size() < 2) return false;
    return std::all_of(last.begin(), last.end(), IsAsciiLetter);
}

// The authority of an address (after the scheme) is a valid host, with an
// optional user part and port.
bool HasValidAuthority(std::u16string_view rest, std::size_t minLabels) {
    const std::size_t stop = rest.find_first_of(u"/?#");
    std::u16string_view authority = rest.substr(0, stop);
    const std::size_t at = authority.find(u'@');
    if (at != std::u16string_view::npos) {
        const std::u16string_view user = authority.substr(0, at);
        if (!std::all_of(user.begin(), user.end(), IsUserInfoChar)) return false;  // a second "@" among them
        authority.remove_prefix(at + 1);
    }
    const std::size_t colon = authority.find(u':');
    if (colon != std::u16string_view::npos) {
        const std::u16string_view port = authority.substr(colon + 1);
        if (!port.empty()) {
            if (!IsAllDigits(port) || port.size() > 5) return false;
            unsigned value = 0;
            for (char16_t c : port) value = value * 10 + static_cast<unsigned>(c - u'0');
            if (value > 65535) return false;
        }
        authority = authority.substr(0, colon);
    }
    return IsValidHost(authority, minLabels);
}

// Every "%" starts an escape of two hexadecimal digits.
bool HasWholeEscapes(std::u16string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i)
        if (url[i] == u'%' && (i + 2 >= url.size() || !IsHexDigit(url[i + 1]) || !IsHexDigit(url[i + 2]))) return false;
    return true;
}

bool IsValidMailAddress(std::u16string_view address) {
    const std::size_t at = address.find(u'@');
    if (at == std::u16string_view::npos || address.find(u'@', at + 1) != std::u16string_view::npos) return false;
    const std::u16string_view local = address.substr(0, at);
    if (local.empty() || local.size() > 64 || local.front() == u'.' || local.back() == u'.') return false;
    return std::all_of(local.begin(), local.end(), IsMailLocalChar) && IsValidHost(address.substr(at + 1), 2);
}

// Trailing punctuation ends a sentence, not the address, unless it closes a
// bracket opened inside the address.
std::size_t TrimTrailing(std::u16string_view text, std::size_t begin, std::size_t end) {
    while (end > begin) {
        const char16_t c = text[end - 1];
        char16_t opener = 0;
        if (c == u')') opener = u'(';
        else if (c == u']') opener = u'[';
        if (opener) {
            const std::u16string_view body = text.substr(begin, end - begin);
            const auto opens = std::count(body.begin(), body.end(), opener);
            const auto closes = std::count(body.begin(), body.end(), c);
            if (closes <= opens) break;
        } else if (std::u16string_view(u".,;:!?'\"").find(c) == std::u16string_view::npos) {
            break;
        }
        --end;
    }
    return end;
}

// End of the run of address characters from `at`, looking at most one past
// the longest address.
std::size_t RunEnd(std::u16string_view text, std::size_t at, bool (*allowed)(char16_t)) {
    const std::size_t limit = std::min(text.size(), at + kMaxLinkLength + 1);
    while (at < limit && allowed(text[at])) ++at;
    return at;
}

// Where an address whose host runs on into a dash, a dot and more, or a run
// of signs ("site.de-'", "site.net-====", "mail@site.ru.I hope") is cut back
// to: the longest part of [hostStart's address, end) that ends a label of the
// host starting at `hostStart`, is followed only by such a tail, and opens.
// 0 when none is.
template <typename Opens>
std::size_t CutBackToHost(std::u16string_view text, std::size_t hostStart, std::size_t end, Opens opens) {
    std::size_t runEnd = hostStart;
    while (runEnd < end && IsHostChar(text[runEnd])) ++runEnd;
    // No host is longer than 253 characters: nothing beyond that is tried.
    const std::size_t longest = std::min(runEnd, hostStart + 253);
    for (std::size_t p = longest; p > hostStart; --p) {
        if (p == end || !IsAsciiAlnum(text[p - 1])) continue;
        if (p < runEnd && text[p] != u'.' && text[p] != u'-') continue;  // inside a label
        const std::u16string_view tail = text.substr(p, end - p);
        // A port, path, query or fragment after the host is part of the
        // address: one that does not open is no address to cut back.
        if (std::u16string_view(u":/?#@").find(tail.front()) != std::u16string_view::npos) continue;
        const bool signsOnly = std::none_of(tail.begin(), tail.end(), IsAsciiAlnum);
        if ((tail.front() == u'.' || signsOnly) && opens(p)) return p;
    }
    return 0;
}

// Where the host of the address at `at` (just after its scheme's "//", or its
// "www.") starts: after a user part, if there is one.
std::size_t HostStart(std::u16string_view text, std::size_t at, std::size_t end) {
    for (std::size_t k = at; k < end; ++k) {
        if (text[k] == u'@') return k + 1;
        if (text[k] == u'/' || text[k] == u'?' || text[k] == u'#') break;
    }
    return at;
}

}  // namespace

bool IsOpenableAddress(std::u16string_view url) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), IsUrlChar) || !HasWholeEscapes(url)) return false;
    const std::size_t colon = url.find(u':');
    if (colon == std::u16string_view::npos) return false;
    const std::u16string_view rest = url.substr(colon + 1);
    if (StartsWithNoCase(url, 0, u"mailto:")) return colon == 6 && IsValidMailAddress(rest);
    for (std::u16string_view scheme : kSchemes)
        if (scheme.size() == colon + 3 && StartsWithNoCase(url, 0, scheme))
            return rest.size() > 2 && HasValidAuthority(rest.substr(2), 2);
    return false;
}

std::vector<FoundLink> FindLinks(std::u16string_view text, bool cutBefore, bool cutAfter) {
    std::vector<FoundLink> found;
    std::size_t lastEnd = 0;  // nothing found may start before this
    auto emit = [&](std::size_t begin, std::size_t end, std::u16string url) {
        const bool touchesCut = (cutBefore && begin == 0) || (cutAfter && end == text.size());
        if (!touchesCut) found.push_back(FoundLink{begin, end, std::move(url)});
        lastEnd = end;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        const bool boundary = i == 0 || !IsWordChar(text[i - 1]);
        if (boundary && (c == u'h' || c == u'H' || c == u'f' || c == u'F' || c == u'i' || c == u'I')) {
            std::size_t schemeLength = 0;
            for (std::u16string_view scheme : kSchemes)
                if (StartsWithNoCase(text, i, scheme)) schemeLength = scheme.size();
            if (schemeLength) {
                const std::size_t run = RunEnd(text, i, IsUrlChar);
                if (run - i > kMaxLinkLength) {  // too long for an address: skip the whole run
                    i = run;
                    while (i < text.size() && IsUrlChar(text[i])) ++i;
                    lastEnd = i;
                    continue;
                }
                const std::size_t end = TrimTrailing(text, i, run);
                const std::u16string_view url = text.substr(i, end - i);
                if (IsOpenableAddress(url)) {
                    emit(i, end, std::u16string(url));
                    i = end;
                    continue;
                }
                const std::size_t cut = CutBackToHost(text, HostStart(text, i + schemeLength, end), end, [&](std::size_t at) {
                    return IsOpenableAddress(text.substr(i, at - i));
                });
                if (cut) {
                    emit(i, cut, std::u16string(text.substr(i, cut - i)));
                    i = cut;
                    continue;
                }
                i += schemeLength;
                continue;
            }
        }
        if (boundary && (c == u'w' || c == u'W') && (i == 0 || (text[i - 1] != u'.' && text[i - 1] != u'/' && text[i - 1] != u'@')) &&
            StartsWithNoCase(text, i, u"www.")) {
            const std::size_t run = RunEnd(text, i, IsUrlChar);
            if (run - i > kMaxLinkLength) {
                i = run;
                while (i < text.size() && IsUrlChar(text[i])) ++i;
                lastEnd = i;
                continue;
            }
            const std::size_t end = TrimTrailing(text, i, run);
            // Its host starts with "www.": "www.a.org@b.org" is a mail address, not
            // a user part in front of another host.
            auto opens = [&](std::size_t at) {
                const std::u16string_view address = text.substr(i, at - i);
                const bool userPart = address.substr(0, address.find_first_of(u"/?#")).find(u'@') != std::u16string_view::npos;
                return !userPart && HasValidAuthority(address, 3) && IsOpenableAddress(u"http://" + std::u16string(address));
            };
            std::size_t found = opens(end) ? end : 0;
            if (!found && HostStart(text, i, end) == i) found = CutBackToHost(text, i, end, opens);
            if (found) {
                emit(i, found, u"http://" + std::u16string(text.substr(i, found - i)));
                i = found;
                continue;
            }
            i += 4;
            continue;
        }
        if (c == u'@') {
            // The user part: at most 64 characters back, not before an address found.
            std::size_t begin = i;
            const std::size_t floor = std::max(lastEnd, i >= 64 ? i - 64 : std::size_t{0});
            while (begin > floor && IsMailLocalChar(text[begin - 1])) --begin;
            // Glued to another "@" on either side it is no one address.
            const bool cleanStart = begin == 0 || begin == lastEnd || (!IsMailLocalChar(text[begin - 1]) && text[begin - 1] != u'@');
            while (begin < i && text[begin] == u'.') ++begin;
            std::size_t end = i + 1;
            const std::size_t limit = std::min(text.size(), i + 1 + 254);
            while (end < limit && IsHostChar(text[end])) ++end;
            const bool cleanEnd = end == text.size() || text[end] != u'@';
            while (end > i + 1 && (text[end - 1] == u'.' || text[end - 1] == u'-')) --end;
            if (cleanStart && cleanEnd) {
                auto opens = [&](std::size_t at) { return IsOpenableAddress(u"mailto:" + std::u16string(text.substr(begin, at - begin))); };
                std::size_t found = end > i + 1 && opens(end) ? end : 0;
                if (!found && end > i + 1) found = CutBackToHost(text, i + 1, end, opens);
                if (found) {
                    emit(begin, found, u"mailto:" + std::u16string(text.substr(begin, found - begin)));
                    i = found;
                    continue;
                }
            }
        }
        ++i;
    }
    return found;
}

}  // namespace glintra

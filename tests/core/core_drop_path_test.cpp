// Which path a drop names and whether the viewer opens it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "core/files/drop_path.h"

using namespace glintra;

// The extension runs from the last dot to the end of the path, dot included, but only while no
// slash follows that dot. So "/tmp/x.nfo/inner" has none, because its last dot belongs to a
// folder, and "/tmp/archive.tar." has just the dot.
TEST(DropExtension, isTheTextFromTheLastDotWhenNoSlashFollows) {
    struct Row {
        std::string path, extension;
    };
    const Row rows[] = {
        {"/tmp/readme.nfo", ".nfo"},
        {"/tmp/file.id.diz", ".diz"},
        {"/tmp/.nfo", ".nfo"},
        {".nfo", ".nfo"},
        {"/tmp/Readme.NFO", ".NFO"},
        {"/tmp/archive.tar.", "."},
        {"/tmp/x.nfo/inner", ""},
        {"/tmp/x.nfo/", ""},
        {"/tmp.d/readme", ""},
        {"/tmp/readme", ""},
        {"", ""},
        {"/tmp/a.nfo\\b", ".nfo\\b"},  // a backslash is an ordinary byte here
        {"/tmp/a.n:fo", ".n:fo"},
    };
    for (const auto& r : rows) EXPECT_EQ(DropExtension(r.path), r.extension) << r.path;
}

TEST(DropQualifies, onlyLowerCaseNfoAndDizByteForByte) {
    struct Row {
        std::string path;
        bool qualifies;
    };
    // Trailing bytes count: a blank, a tilde or a zero byte after .nfo makes a different name. The
    // zero-byte row states its length, 11, because the literal alone would end at the zero and
    // read as /tmp/a.nfo, which qualifies.
    const Row rows[] = {
        {"/tmp/a.nfo", true},
        {"/tmp/a.diz", true},
        {"/tmp/.nfo", true},
        {"/tmp/.diz", true},
        {"/tmp/Readme.NFO", false},
        {"/tmp/a.Diz", false},
        {"/tmp/a.nfo.txt", false},
        {"/tmp/a.nfo ", false},
        {"/tmp/a.nf", false},
        {"/tmp/anfo", false},
        {"/tmp/x.nfo/", false},
        {"/tmp/x.nfo/a", false},
        {"/tmp/a.nfo~", false},
        {"/tmp/a..nfo", true},
        {std::string("/tmp/a.nfo\0", 11), false},
        {"/tmp/\xC0\xAF.nfo", true},
    };
    for (const auto& r : rows) EXPECT_EQ(DropQualifies(r.path), r.qualifies) << r.path;
}

TEST(LocalPathFromFileUri, decodesToTheExactBytes) {
    struct Row {
        std::string uri, path;
    };
    // The bytes C0 AF are not valid UTF-8, yet they must come out unchanged, since a Linux file
    // name is a string of bytes and any repair would name another file. A query or fragment is cut
    // off only at a bare ? or #; written %3F or %23 they are part of the name.
    const Row rows[] = {
        {"file:///tmp/a.nfo", "/tmp/a.nfo"},
        {"file://localhost/tmp/a.nfo", "/tmp/a.nfo"},
        {"file://LocalHost/tmp/a.nfo", "/tmp/a.nfo"},
        {"FILE:///tmp/a.nfo", "/tmp/a.nfo"},
        {"file:/tmp/a.nfo", "/tmp/a.nfo"},
        {"file:///tmp/%C0%AF.nfo", "/tmp/\xC0\xAF.nfo"},
        {"file:///tmp/%c0%af.nfo", "/tmp/\xC0\xAF.nfo"},
        {"file:///tmp/%FF%FE%80.nfo", "/tmp/\xFF\xFE\x80.nfo"},
        {"file:///tmp/with%20blank.nfo", "/tmp/with blank.nfo"},
        {"file:///tmp/%D0%A4%D0%B0%D0%B9%D0%BB.diz", "/tmp/\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB.diz"},
        {"file:///tmp/raw\xC0\xAF.nfo", "/tmp/raw\xC0\xAF.nfo"},  // unencoded bytes stay bytes
        {"file:///tmp/a%2Enfo", "/tmp/a.nfo"},
        {"file:///tmp/%23hash%3F.nfo", "/tmp/#hash?.nfo"},
        {"file:///tmp/100%.nfo", "/tmp/100%.nfo"},  // a stray "%" is itself
        {"file:///tmp/a%2", "/tmp/a%2"},
        {"file:///tmp/a%zz.nfo", "/tmp/a%zz.nfo"},
        {"file:///tmp/a.nfo?query", "/tmp/a.nfo"},
        {"file:///tmp/a.nfo#frag", "/tmp/a.nfo"},
        {"file:///", "/"},
        {"file:////double/slash.nfo", "//double/slash.nfo"},
    };
    for (const auto& r : rows) {
        const auto path = LocalPathFromFileUri(r.uri);
        // An empty optional must not be dereferenced, so a row without a path ends the test here.
        ASSERT_TRUE(path.has_value()) << r.uri;
        EXPECT_EQ(*path, r.path) << r.uri;
    }
}

TEST(LocalPathFromFileUri, namesNoLocalFileForOtherUris) {
    const std::string uris[] = {
        "http://example.com/a.nfo",
        "https:///tmp/a.nfo",
        "smb://server/share/a.nfo",
        "file://server/share/a.nfo",  // another machine's file
        "file://localhost",
        "file://",
        "file:",
        "file:relative/a.nfo",
        "/tmp/a.nfo",  // a bare path is not a URI
        "fil:///tmp/a.nfo",
        "",
        "file:///tmp/a%00.nfo",  // the name would be cut at the zero byte
        "file:///tmp/a%00",
    };
    for (const auto& uri : uris) EXPECT_FALSE(LocalPathFromFileUri(uri).has_value()) << uri;
}

TEST(FirstDroppedPath, takesOnlyTheFirstItemOfTheList) {
    struct Row {
        std::string list;
        std::optional<std::string> path;
    };
    // The first line that is neither blank nor a comment decides alone. When it is a web address
    // the result is nothing, even though a local file follows. The extension is not judged here,
    // so a.txt is returned too.
    const Row rows[] = {
        {"file:///tmp/a.nfo\r\nfile:///tmp/b.nfo\r\n", "/tmp/a.nfo"},
        {"file:///tmp/a.txt\r\nfile:///tmp/b.nfo\r\n", "/tmp/a.txt"},
        {"file:///tmp/a.nfo", "/tmp/a.nfo"},
        {"file:///tmp/a.nfo\n", "/tmp/a.nfo"},
        {"# a comment\r\nfile:///tmp/a.nfo\r\n", "/tmp/a.nfo"},
        {"#file:///tmp/no.nfo\r\n\r\nfile:///tmp/a.nfo\r\n", "/tmp/a.nfo"},
        {"  file:///tmp/a.nfo  \r\n", "/tmp/a.nfo"},
        {"http://example.com/a.nfo\r\nfile:///tmp/b.nfo\r\n", std::nullopt},
        {"", std::nullopt},
        {"\r\n", std::nullopt},
        {"# only a comment\r\n", std::nullopt},
        // Whatever follows the first item is never read, however malformed.
        {std::string("file:///tmp/a.diz\r\n") + '\0' + "\xFF garbage", "/tmp/a.diz"},
    };
    for (const auto& r : rows) EXPECT_EQ(FirstDroppedPath(r.list), r.path) << r.list;
}

TEST(FileUriFromPath, roundTripsEveryByteValue) {
    std::string path = "/";
    // Byte 0 is left out because no path can hold it and LocalPathFromFileUri refuses it. The
    // counter is an int, since an unsigned char could never reach 256 and end the loop.
    for (int b = 1; b < 256; ++b) path.push_back(static_cast<char>(b));
    const std::string uri = FileUriFromPath(path);
    EXPECT_EQ(uri.rfind("file:///", 0), 0u);
    for (const char c : uri.substr(7))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~/%").find(c) != std::string_view::npos)
            << "unescaped byte " << int(static_cast<unsigned char>(c));
    EXPECT_EQ(LocalPathFromFileUri(uri), path);
    EXPECT_EQ(FileUriFromPath("/tmp/a b.nfo"), "file:///tmp/a%20b.nfo");
}

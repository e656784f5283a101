#include "Files/FileIdentity.h"

#include "tests/support/NotOnWindows.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include "Files/Wide.h"

#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// In a folder with the files a.txt (also reached as the hard link hard.txt and, where links can
// be made, the symbolic link soft.txt) and b.txt, and the folder sub.
struct SameFileCase {
    const char* name;
    std::string a;
    std::string b;
    bool same;
    const char* skipped = nullptr;
};

void PrintTo(const SameFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SameFileOf : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileOf, TellsTwoNamesOfOneFileFromTwoFiles) {
    const SameFileCase& c = GetParam();
    if (c.skipped)
        GTEST_SKIP() << c.skipped;
    TempFolder folder;
    WriteFile("a.txt", "a\n");
    WriteFile("b.txt", "a\n");
    fs::create_hard_link("a.txt", "hard.txt");
    fs::create_directory("sub");
#ifndef _WIN32
    fs::create_symlink("a.txt", "soft.txt");
#endif
    EXPECT_EQ(SameFile(c.a, c.b), c.same);
    EXPECT_EQ(SameFile(c.b, c.a), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    SameFile, SameFileOf,
    testing::Values(SameFileCase{"OneName", "a.txt", "a.txt", true},
                    SameFileCase{"AnotherPath", "a.txt", "sub/../a.txt", true},
                    SameFileCase{"HardLink", "a.txt", "hard.txt", true},
                    SameFileCase{"SymbolicLink", "soft.txt", "a.txt", true,
                                 NotOnWindows(kNoSymbolicLinks)},
                    SameFileCase{"TwoFilesAlike", "a.txt", "b.txt", false},
                    SameFileCase{"FileAndFolder", "a.txt", "sub", false},
                    SameFileCase{"FolderByAnotherPath", "sub", "sub/../sub", true},
                    SameFileCase{"OneMissing", "a.txt", "missing.txt", false},
                    // Two names that reach nothing are not one file.
                    SameFileCase{"BothMissing", "missing.txt", "other.txt", false}),
    [](const testing::TestParamInfo<SameFileCase>& tested) { return tested.param.name; });

// The kind of an open file comes with its identity, the same as its name gives.
TEST(IdentityOfOpen, TellsAFileFromAPipe) {
    TempFolder folder;
    WriteFile("a.txt", "a\n");
#ifdef _WIN32
    const int descriptor = _wopen(L"a.txt", _O_RDONLY | _O_BINARY);
    ASSERT_GE(descriptor, 0);
    const auto file = reinterpret_cast<SystemFile>(_get_osfhandle(descriptor));
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
    const SystemFile pipe = reading;
#else
    const int descriptor = open("a.txt", O_RDONLY);
    ASSERT_GE(descriptor, 0);
    const SystemFile file = descriptor;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const SystemFile pipe = ends[0];
#endif
    const std::optional<OpenFileIdentity> opened = IdentityOfOpen(file);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->kind, FileKind::Regular);
    EXPECT_EQ(opened->identity, IdentityOf("a.txt"));
    const std::optional<OpenFileIdentity> piped = IdentityOfOpen(pipe);
    EXPECT_TRUE(!piped || piped->kind == FileKind::Other);
#ifdef _WIN32
    _close(descriptor);
    CloseHandle(reading);
    CloseHandle(writing);
#else
    close(descriptor);
    close(ends[0]);
    close(ends[1]);
    const int listing = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(listing, 0);
    const std::optional<OpenFileIdentity> listed = IdentityOfOpen(listing);
    close(listing);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->kind, FileKind::Folder);
    EXPECT_EQ(listed->identity, IdentityOf("."));
#endif
}

#ifdef _WIN32
// UTF-8 and UTF-16 turn into each other whole: characters beyond the first plane as surrogate
// pairs, and a NUL inside the text kept with what follows it.
TEST(Wide, TurnsUtf8IntoUtf16AndBack) {
    struct {
        std::string_view utf8;
        std::wstring_view utf16;
    } const cases[] = {
        {"", L""},
        {"report.txt", L"report.txt"},
        {"R\xC3\xA9sum\xC3\xA9", L"R\u00e9sum\u00e9"},
        {"\xE2\x82\xAC 5", L"\u20ac 5"},
        {"\xF0\x9F\xA7\xAA", L"\xD83E\xDDEA"}, // a test tube, beyond the first plane
        {std::string_view("a\0b", 3), std::wstring_view(L"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wide(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.utf8;
    }
}
#endif

} // namespace

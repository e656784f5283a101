/*
 * Runs argument lists through EnterFolderArgument and checks that the process then works in the
 * folder named, or stays where it was and gets a text saying why. Each table row carries its
 * arguments and expected outcome, and one parameterized test lays out the same small folder tree
 * before judging the row. The current folder is state of the whole process, so the test notes it
 * before the call and builds the expected paths from that. Two further tests compare FullPath and,
 * on Windows, OpeningPath with paths spelled out in full.
 */
#include "Platform/WorkingFolder.h"
#include "Files/FullPath.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A std::string handed straight to fs::path is read in the native narrow encoding, which on
// Windows need not be UTF-8; going through u8string keeps é whole. make_preferred turns slashes
// into backslashes on Windows, as the refusal texts show them.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end())).make_preferred();
}

// The way back from PathOf. In C++20 u8string() yields char8_t text, which does not convert to
// std::string, so the bytes are copied over one by one.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

const char* const kNoTable = "";
const char* const kTable = "Testdata.txt";
// C3 A9 is é in UTF-8, written as escapes so that the bytes do not depend on how the source is
// saved. A hex escape runs on through any hex digit; here the s and the closing quote end it.
const std::string kResume = "R\xC3\xA9sum\xC3\xA9"; // a folder name beyond ASCII

// A program's arguments, given in a folder that holds the folders data (with Testdata.txt and
// other.txt in it) and Résumé (empty), the file notes.txt, and nothing called missing.
struct FolderCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* program;
    const char* table;
    std::vector<std::string> arguments;
    // Staying in the starting folder is written ".", since empty already stands for a refusal.
    std::string worksIn; // where the program works then, relative to the start; empty: refused
    std::string named;   // what the refusal names, relative to the start, or empty
    std::string reason;  // the refusal's text after the name, or all of it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FolderCase's namespace;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderArgument : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderArgument, IsEnteredOrRefusedWithItsReason) {
    const FolderCase& c = GetParam();
    TempFolder start;
    fs::create_directory("data");
    WriteFile("data/Testdata.txt", "header\n");
    WriteFile("data/other.txt", "other\n");
    fs::create_directory(PathOf(kResume));
    WriteFile("notes.txt", "notes\n");
    // Taken before the call, which may change the current folder; the expected paths below have to
    // start from the old one.
    const fs::path here = fs::current_path();
    const std::string refused =
        EnterFolderArgument(c.arguments, c.program, TFolderFiles::Named(c.table));
    // An accepted argument gives an empty text. equivalent asks whether both paths lead to the
    // same folder, so the spelling does not matter: "data/" and "data" both pass.
    if (!c.worksIn.empty()) {
        EXPECT_EQ(refused, "");
        EXPECT_TRUE(fs::equivalent(fs::current_path(), here / PathOf(c.worksIn)))
            << fs::current_path();
        return;
    }
    // For the argument "missing" the text is the "Unable to work" line, a line break, the full
    // path of missing, then ": no such folder". With two arguments there is no path to name, so
    // the reason is the whole text.
    EXPECT_EQ(refused, c.named.empty() ? c.reason
                                       : "Unable to work in the folder given.\n" +
                                             Utf8(here / PathOf(c.named)) + c.reason);
    // A refusal must leave the process where it was.
    EXPECT_EQ(fs::current_path(), here);
}

const std::string kNotTheTable =
    ": is not Testdata.txt; Mistrel takes the folder of Testdata.txt, or Testdata.txt itself";

// The same argument can end differently for the two programs: data/Testdata.txt is refused to
// Corvell as a file, while Mistrel, given a table name, works in data.
INSTANTIATE_TEST_SUITE_P(
    EnterFolderArgument, FolderArgument,
    testing::Values(
        FolderCase{"NoArgument", "Corvell", kNoTable, {}, ".", "", ""},
        FolderCase{"Folder", "Corvell", kNoTable, {"data"}, "data", "", ""},
        FolderCase{"FolderWithASeparatorAfterIt", "Corvell", kNoTable, {"data/"}, "data", "", ""},
        FolderCase{"FolderBeyondAscii", "Corvell", kNoTable, {kResume}, kResume, "", ""},
        FolderCase{
            "MissingFolder", "Corvell", kNoTable, {"missing"}, "", "missing", ": no such folder"},
        FolderCase{"AFile",
                   "Corvell",
                   kNoTable,
                   {"notes.txt"},
                   "",
                   "notes.txt",
                   ": is a file, not a folder"},
        FolderCase{"TheTableToCorvell",
                   "Corvell",
                   kNoTable,
                   {"data/Testdata.txt"},
                   "",
                   "data/Testdata.txt",
                   ": is a file, not a folder"},
        FolderCase{"TwoArguments",
                   "Corvell",
                   kNoTable,
                   {"data", "data"},
                   "",
                   "",
                   "Corvell takes one folder to work in, not 2 arguments."},
        FolderCase{"FolderToMistrel", "Mistrel", kTable, {"data"}, "data", "", ""},
        FolderCase{"TheTable", "Mistrel", kTable, {"data/Testdata.txt"}, "data", "", ""},
        // The folder is worked in, and its missing table reported as the sort finds it.
        FolderCase{"TheTableOfAFolderWithout",
                   "Mistrel",
                   kTable,
                   {kResume + "/Testdata.txt"},
                   kResume,
                   "",
                   ""},
        FolderCase{"TheTableOfAMissingFolder",
                   "Mistrel",
                   kTable,
                   {"missing/Testdata.txt"},
                   "",
                   "missing",
                   ": no such folder"},
        FolderCase{"AnotherFile",
                   "Mistrel",
                   kTable,
                   {"data/other.txt"},
                   "",
                   "data/other.txt",
                   kNotTheTable},
        FolderCase{"MissingFolderToMistrel",
                   "Mistrel",
                   kTable,
                   {"missing"},
                   "",
                   "missing",
                   ": no such folder"},
        FolderCase{"ThreeArguments",
                   "Mistrel",
                   kTable,
                   {"data", "data", "data"},
                   "",
                   "",
                   "Mistrel takes one folder to work in (or the Testdata.txt in it), not 3 "
                   "arguments."}),
    [](const testing::TestParamInfo<FolderCase>& tested) { return tested.param.name; });

TEST(FullPath, NamesAFileOfTheWorkingFolderFromTheRoot) {
    TempFolder start;
    EXPECT_EQ(FullPath("Testdata.txt"), Utf8(fs::current_path() / "Testdata.txt"));
    EXPECT_EQ(FullPath(kResume), Utf8(fs::current_path() / PathOf(kResume)));
    // A name that is already full must come back unchanged, not joined to the working folder a
    // second time.
    const std::string full = Utf8(fs::current_path() / "report.txt");
    EXPECT_EQ(FullPath(full), full);
}

#ifdef _WIN32
// Full paths of 260 characters or more are opened in the \\?\ form; shorter ones as given.
TEST(OpeningPath, GivesLongPathsInTheFormWindowsTakesThemIn) {
    // Long enough by itself to push a path past the 260 limit. It serves as text to compare; the
    // test opens no file.
    const std::string folder(300, 'a');
    struct {
        std::string name;
        std::wstring opened;
    } const cases[] = {
        {"C:/data/report.txt", L"C:/data/report.txt"},
        {"C:/" + folder + "/r\xC3\xA9sum\xC3\xA9.txt",
         L"\\\\?\\C:\\" + std::wstring(300, L'a') + L"\\r\u00e9sum\u00e9.txt"},
        {"//server/share/" + folder + "/./report.txt",
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'a') + L"\\report.txt"},
        {"\\\\?\\C:\\" + folder, L"\\\\?\\C:\\" + std::wstring(300, L'a')},
    };
    // The short path keeps its forward slashes. The long ones get backslashes, because Windows
    // does not convert slashes after \\?\; a share turns into \\?\UNC\server\share and its "."
    // step is dropped. A path that already has the prefix gets no second one.
    for (const auto& c : cases)
        EXPECT_EQ(OpeningPath(c.name).native(), c.opened) << c.name;
}
#endif

} // namespace

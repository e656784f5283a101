// Hostile input and failing disks, end to end through the batch tool: the right message and
// exit status, and nothing written that was not asked for. As root ignores permission bits,
// unwritable places are made by other means (a full device, a file where a folder should be).

#include "VelmoraRunner.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/RunFiles.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// 10 << 20 is 10,485,760 characters without a line break or a space, so a file of it is a single
// line, and within a record it counts as one word.
const std::string kTen(std::size_t{10} << 20, 'x'); // ten megabytes

// A FIFO that no writer ever opens; where there are none, the case skips itself.
void MakeFifo([[maybe_unused]] const char* name) {
#ifndef _WIN32
    // A fatal assertion needs a function that returns void and leaves only that function: if
    // mkfifo fails, the calling test is marked failed but still goes on to run velmora.
    ASSERT_EQ(mkfifo(name, 0600), 0);
#endif
}

// A file of size NUL bytes, which takes no room where the file system keeps holes.
void MakeSparseFile(const char* name, std::uintmax_t size) {
    // resize_file needs a file that exists, so an empty one is made first; the bytes gained by
    // growing it read as NUL.
    WriteFile(name, "");
    fs::resize_file(name, size);
}

// One report path that velmora must refuse or fail to write. The test calls makePath only when the
// temporary folder is current and 5.txt is in it, so a case may use relative names and build links
// or folders around that file. The path it returns serves twice: as the argument, and as the start
// of the expected message.
struct ReportPathCase {
    const char* name;
    std::function<std::string()> makePath;
    std::string message;           // what follows the path: ": reason", or " holds ..."
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

// Fixture for the report path cases. Its one piece of state is static and public because makePath
// is a plain function that gets no fixture object, yet has to leave an open file behind for the
// test body.
class FaultyReportPath : public testing::TestWithParam<ReportPathCase> {
  protected:
    // Runs after the test body even when an assertion has left it early, so a file held for one
    // case is not still open in the next.
    void TearDown() override { heldOpen.reset(); }

  public:
    // A shared_ptr<void> remembers the deleter it was given, so the fixture can own a Windows
    // handle without naming its type. Where no case sets it, it stays null and the reset in
    // TearDown does nothing.
    static std::shared_ptr<void> heldOpen; // a file that a case holds open while velmora runs
};

std::shared_ptr<void> FaultyReportPath::heldOpen;

// The range 4 to 6 has only its middle run file, 5.txt. That lets one command show both that an
// existing run file keeps its content and that the missing ones are not created by the attempt.
TEST_P(FaultyReportPath, NothingDoneAndNoRunFileChanged) {
    // Decided before makePath is called, since making a symbolic link throws where the system does
    // not allow it.
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const std::string path = GetParam().makePath();
    // The single quotes keep the path one word even if the temporary folder's name has a space or
    // the case's name has a character such as |.
    const Outcome outcome = Velmora("tabulate 4 6 '" + path + "'");
    EXPECT_EQ(outcome.status, 2);
    // The whole of standard error is compared, so a second message, for instance about the missing
    // 4.txt, would fail the case too.
    EXPECT_EQ(outcome.err, "velmora: " + path + GetParam().message + "\n");
    EXPECT_EQ(ReadFile("5.txt"), kRunFile);
    // Opening a dangling link for writing creates its target, so in LinkToAMissingRunFile a report
    // written through link.txt would show up here as 6.txt.
    EXPECT_FALSE(fs::exists("4.txt"));
    EXPECT_FALSE(fs::exists("6.txt"));
}

// Shared by the cases that reach a run file of the range by different spellings or through a link:
// the refusal has to depend on which file is meant, not on how the path is written.
const char* const kIsRunFile = ": is one of the run files of the range; nothing was written";

// FullDisk stands apart from the others: /dev/full can be opened and fails only when written to,
// so its message tells which rows are lacking instead of saying that the path cannot be written.
// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyReportPath,
    testing::Values(ReportPathCase{"FullDisk", [] { return "/dev/full"; },
                                   " holds no rows of 4 to 6; no space left on device",
                                   NotOnWindows(kNoFullDevice)},
                    ReportPathCase{"MissingFolder", [] { return "missing/report.txt"; },
                                   ": cannot be written: " + NoSuchFolder()},
                    ReportPathCase{"AFolder",
                                   [] {
                                       fs::create_directory("folder");
                                       return "folder";
                                   },
                                   ": cannot be written: a folder has its name"},
                    ReportPathCase{"UnderAFile", [] { return "5.txt/report.txt"; },
                                   ": cannot be written: Not a directory",
                                   NotOnWindows(kOtherErrorReasons)},
                    ReportPathCase{"RunFile", [] { return "5.txt"; }, kIsRunFile},
                    ReportPathCase{"RunFileWithDotSlash", [] { return "./5.txt"; }, kIsRunFile},
                    ReportPathCase{"RunFileByAbsolutePath",
                                   [] { return (fs::current_path() / "5.txt").string(); },
                                   kIsRunFile},
                    ReportPathCase{"LinkToARunFile",
                                   [] {
                                       // The link's own name says nothing of 5.txt; only following
                                       // it shows that the report would replace a run file.
                                       fs::create_symlink("5.txt", "link.txt");
                                       return "link.txt";
                                   },
                                   kIsRunFile, NotOnWindows(kNoSymbolicLinks)},
                    ReportPathCase{"LinkToAMissingRunFile",
                                   [] {
                                       // 6.txt does not exist, so there is no file to compare the
                                       // link with, but its name is in the range and must still be
                                       // recognised as the link's target.
                                       fs::create_symlink("6.txt", "link.txt");
                                       return "link.txt";
                                   },
                                   kIsRunFile, NotOnWindows(kNoSymbolicLinks)}),
    [](const testing::TestParamInfo<ReportPathCase>& paramInfo) { return paramInfo.param.name; });

#ifdef _WIN32
// An earlier report, open in a spreadsheet: Windows lets others read it but not write it.
std::string ReportOpenInASpreadsheet() {
    // Written first because OPEN_EXISTING below opens only a file that is already there.
    WriteFile("report.txt", "*****     Output HPLC Data      *****\r\n");
    // Sharing only FILE_SHARE_READ makes Windows refuse any other open for writing as long as this
    // handle lives, which is the state the case needs while velmora runs.
    const HANDLE file = CreateFileW(L"report.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    // The handle goes to the fixture, as closing it on return would end the lock before velmora
    // starts. A shared_ptr<void> cannot delete a plain void pointer, so the deleter has to be
    // given.
    FaultyReportPath::heldOpen.reset(file, [](HANDLE held) { CloseHandle(held); });
    return "report.txt";
}

// Windows' own reasons, in the words a user thinks in.
INSTANTIATE_TEST_SUITE_P(
    Windows, FaultyReportPath,
    testing::Values(ReportPathCase{"OpenInAnotherProgram", ReportOpenInASpreadsheet,
                                   ": cannot be written: it is open in another program; close it "
                                   "there and try again"},
                    ReportPathCase{"ForbiddenCharacter", [] { return "a|b.txt"; },
                                   ": cannot be written: Windows takes no file name with any of : "
                                   "* ? \" < > | in it"}),
    [](const testing::TestParamInfo<ReportPathCase>& paramInfo) { return paramInfo.param.name; });
#endif

// One difficult 5.txt with the status and message it should lead to. Status 1 goes with a named
// problem and status 0 with an empty message; in both cases the report is still written.
struct RunFileCase {
    const char* name;
    std::function<void()> makeRunFile; // makes 5.txt
    int status;
    const char* message;           // standard error, or empty; of a binary file its first line
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

class HostileRunFile : public testing::TestWithParam<RunFileCase> {};

// Whatever 5.txt is, the report must keep its shape: one row of full width that starts with the
// file's label.
TEST_P(HostileRunFile, GivesAFullRowAndNamesTheFile) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    GetParam().makeRunFile();
    const Outcome outcome = Velmora("tabulate 5 5 report.txt");
    EXPECT_EQ(outcome.status, GetParam().status);
    const std::string message = GetParam().message;
    // Only the start is compared, because the rest of a message about binary content is left open.
    // An empty expected message matches any text here, so the next check is what catches output
    // where none is due.
    EXPECT_EQ(outcome.err.substr(0, message.size()), message);
    EXPECT_EQ(outcome.err.empty(), message.empty());
    const std::string report = ReadFile("report.txt");
    // Six lines of title block and one row for the single run. This one is fatal because the
    // search for the last row below relies on the report ending in a line break.
    ASSERT_EQ(std::count(report.begin(), report.end(), '\n'), 7);
    // Starting at size - 2 steps over the final line break, so the one found is the break before
    // the last row. With "a\nb\n", of size 4, the search starts at index 2, finds index 1, and the
    // row is "b\n".
    const std::string row = report.substr(report.rfind('\n', report.size() - 2) + 1);
    // The label takes 21 characters and the rest 16 * 20 = 320, so a row has 341 before its line
    // end. A value left out without its padding would make it shorter.
    EXPECT_EQ(row.size(), 21u + 16 * 20 + Native("\n").size());
    EXPECT_EQ(row.substr(0, 21), "               File 5");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileRunFile,
    testing::Values(
        RunFileCase{"Folder", [] { fs::create_directory("5.txt"); }, 1,
                    "velmora: 5.txt: is a folder, not a run file\n"},
        RunFileCase{"Empty", [] { WriteFile("5.txt", ""); }, 1,
                    "velmora: 5.txt: ends before peak line 1\n"},
        RunFileCase{"OneTenMegabyteLine", [] { WriteFile("5.txt", kTen); }, 1,
                    "velmora: 5.txt: ends before peak line 1\n"},
        RunFileCase{"TenMegabyteHeaderAndTail",
                    [] { WriteFile("5.txt", kTen + kRunFile.substr(6) + "9 9 9 " + kTen); }, 0, ""},
        // A Ctrl-Z ends the text, as Windows reads text files: this one ends on its first line.
        RunFileCase{"Binary",
                    [] {
                        std::string bytes = "\x89PNG\r\n\x1a\n";
                        // As 37 is odd, i * 37 % 256 takes each of the 256 byte values once in
                        // every 256 steps, so 512 steps give every value twice, in an order that
                        // is the same on each run.
                        for (int i = 0; i < 512; ++i)
                            bytes += static_cast<char>(i * 37 % 256);
                        WriteFile("5.txt", bytes);
                    },
                    1, "velmora: 5.txt: ends before peak line 1\n"},
        RunFileCase{"Fifo", [] { MakeFifo("5.txt"); }, 1, "velmora: 5.txt: is not a regular file\n",
                    NotOnWindows(kNoFifosOrDevices)},
        RunFileCase{"LinkToAnEndlessDevice", [] { fs::create_symlink("/dev/zero", "5.txt"); }, 1,
                    "velmora: 5.txt: is not a regular file\n", NotOnWindows(kNoFifosOrDevices)},
        RunFileCase{"SixtyFourMegabytesOfZeros",
                    [] { MakeSparseFile("5.txt", std::uintmax_t{64} << 20); }, 1,
                    "velmora: 5.txt: ends before peak line 1\n"},
        RunFileCase{"Utf16", [] { WriteFile("5.txt", Utf16(true, kRunFile)); }, 0, ""},
        RunFileCase{"BrokenUtf16",
                    [] { WriteFile("5.txt", Utf16(true, kRunFile.substr(0, 20)) + "x"); }, 1,
                    "velmora: 5.txt:4: is not valid UTF-16: an odd number of bytes\n"},
        RunFileCase{"Utf16WithoutMark", [] { WriteFile("5.txt", Utf16(true, kRunFile).substr(2)); },
                    1,
                    "velmora: 5.txt: looks like UTF-16 without a byte-order mark; save it as UTF-8 "
                    "or as UTF-16 with a byte-order mark\n"},
        RunFileCase{"DanglingLink", [] { fs::create_symlink("nowhere.txt", "5.txt"); }, 1,
                    "velmora: 5.txt: cannot be opened: No such file or directory\n",
                    NotOnWindows(kNoSymbolicLinks)}),
    [](const testing::TestParamInfo<RunFileCase>& paramInfo) { return paramInfo.param.name; });

// One Testdata.txt with what a sort of it should give. The records used here have 2 as their
// second field, which is the group, so vat02 is the file that shows whether the record arrived. A
// null vat02 means that the sort must write no such file.
struct TableCase {
    const char* name;
    std::function<void()> makeTable; // makes Testdata.txt
    int status;
    const char* message;           // standard error
    const char* vat02;             // group 2's file afterwards; nullptr: not written
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

class HostileTable : public testing::TestWithParam<TableCase> {};

// A table is either sorted, with every expected file in place, or leaves no group file behind;
// unlike the run file cases, standard error is compared in full.
TEST_P(HostileTable, IsSortedOrRefusedWhole) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    GetParam().makeTable();
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.err, GetParam().message);
    if (GetParam().vat02) {
        EXPECT_EQ(ReadFile("vat02.txt"), Native(GetParam().vat02));
        // No record belongs to group 15, so this shows that a sort also writes the files of groups
        // that got nothing.
        EXPECT_TRUE(fs::is_regular_file("vat15.txt"));
    } else {
        EXPECT_FALSE(fs::exists("vat02.txt"));
    }
}

// What the record "1 2 3 w -18 w w w w w 0.5" becomes: its third field, its eleventh, some empty
// columns, then its first. The fourth field is not copied, so TenMegabyteWord, which puts the long
// word there, expects this same line.
const char* const kRecordLine = "3 ;0.5 ; ; ; ; ; ;1 ;\n";
// A table without records ends with status 1, while one that cannot be read or has a bad record
// ends with status 2.
const char* const kNoRecords =
    "velmora: Testdata.txt holds no records; no group file was changed\n";

// NulBytes passes the length 29 because a string built from the literal alone would stop at the
// NUL: 2 characters for the header line, 25 for the record, the NUL and the line break.
// CarriageReturnsAlone has no line feed at all, so a lone carriage return must end a line for its
// record to be found.
INSTANTIATE_TEST_SUITE_P(
    Faults, HostileTable,
    testing::Values(
        TableCase{"Folder", [] { fs::create_directory("Testdata.txt"); }, 2,
                  "velmora: Testdata.txt: is a folder, not a results table\n", nullptr},
        TableCase{"Empty", [] { WriteFile("Testdata.txt", ""); }, 1, kNoRecords, nullptr},
        TableCase{"OneTenMegabyteLine", [] { WriteFile("Testdata.txt", kTen); }, 1, kNoRecords,
                  nullptr},
        TableCase{"CarriageReturnsAlone",
                  [] { WriteFile("Testdata.txt", "h\r1 2 3 w -18 w w w w w 0.5\r"); }, 0, "",
                  kRecordLine},
        TableCase{"Fifo", [] { MakeFifo("Testdata.txt"); }, 2,
                  "velmora: Testdata.txt: is not a regular file\n", nullptr,
                  NotOnWindows(kNoFifosOrDevices)},
        TableCase{"LinkToAnEndlessDevice", [] { fs::create_symlink("/dev/zero", "Testdata.txt"); },
                  2, "velmora: Testdata.txt: is not a regular file\n", nullptr,
                  NotOnWindows(kNoFifosOrDevices)},
        TableCase{"SixtyFourMegabytesOfZeros",
                  [] { MakeSparseFile("Testdata.txt", std::uintmax_t{64} << 20); }, 1, kNoRecords,
                  nullptr},
        TableCase{"TenMegabyteWord",
                  [] { WriteFile("Testdata.txt", "h\n1 2 3 " + kTen + " -18 w w w w w 0.5\n"); }, 0,
                  "", kRecordLine},
        TableCase{
            "NulBytes",
            [] { WriteFile("Testdata.txt", std::string("h\n1 2 3 w -18 w w w w w 0.5\0\n", 29)); },
            2,
            "velmora: Testdata.txt:2: field 11 (value) is \"0.5\\x00\", which is not a "
            "number; a record is 11 fields separated by white space, of which 1, 2 and 3 are "
            "integers and 5 and 11 numbers; no group file was changed\n",
            nullptr},
        TableCase{"CarriageReturns",
                  [] { WriteFile("Testdata.txt", "h\r\n1 2 3 w -18 w w w w w 0.5\r\n\r\n"); }, 0,
                  "", kRecordLine},
        TableCase{
            "Utf16",
            [] { WriteFile("Testdata.txt", Utf16(true, "h\r\n1 2 3 w -18 w w w w w 0.5\r\n")); }, 0,
            "", kRecordLine},
        TableCase{"BrokenUtf16",
                  [] {
                      // The length 2 is needed because the first byte is NUL. Read low byte first,
                      // the pair is 0xD800, the first half of a surrogate pair whose second half
                      // never comes.
                      WriteFile("Testdata.txt", Utf16(true, "h\n1 2 3 w -18 w w w w w 0.5") +
                                                    std::string("\x00\xD8", 2));
                  },
                  2,
                  "velmora: Testdata.txt:2: is not valid UTF-16: a lone surrogate; no group file "
                  "was changed\n",
                  nullptr},
        TableCase{"Utf16WithoutMark",
                  [] {
                      // substr(2) removes the byte-order mark and leaves the rest as valid UTF-16,
                      // so the missing mark is the only reason to refuse the table.
                      WriteFile("Testdata.txt",
                                Utf16(true, "h\r\n1 2 3 w -18 w w w w w 0.5\r\n").substr(2));
                  },
                  2,
                  "velmora: Testdata.txt: looks like UTF-16 without a byte-order mark; save it as "
                  "UTF-8 or as UTF-16 with a byte-order mark; no group file was changed\n",
                  nullptr},
        TableCase{"ByteOrderMark",
                  [] { WriteFile("Testdata.txt", "\xEF\xBB\xBFh\n1 2 3 w -18 w w w w w 0.5\n"); },
                  0, "", kRecordLine}),
    [](const testing::TestParamInfo<TableCase>& paramInfo) { return paramInfo.param.name; });

// A folder in the way of one group file: no group file changes, and no temporary is left.
TEST(Faults, GroupFileNameTakenByAFolder) {
    // The obstacle is the third of the group files, with an existing file before it and free names
    // on both sides, so that a sort that wrote files one by one until it failed would be noticed.
    TempFolder folder;
    fs::create_directory("vat03.txt");
    WriteFile("vat02.txt", "old");
    // The record belongs to group 2, so a sort that got as far as vat02.txt would have replaced
    // "old" with the record's line.
    WriteFile("Testdata.txt", "h\n1 2 3 w -18 w w w w w 0.5\n");
    const Outcome outcome = Velmora("sort");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "velmora: vat03.txt: cannot be written: a folder has its name; no "
                           "group file was changed\n");
    EXPECT_EQ(ReadFile("vat02.txt"), "old");
    EXPECT_TRUE(fs::is_directory("vat03.txt"));
    // vat01.txt comes before the blocked name and vat04.txt, checked below, after it: the sort
    // must neither leave files written before the failure nor skip the folder and carry on.
    EXPECT_FALSE(fs::exists("vat01.txt"));
    EXPECT_FALSE(fs::exists("vat02.txt.new"));
    EXPECT_FALSE(fs::exists("vat04.txt"));
}

} // namespace

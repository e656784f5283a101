// A sort whose replacing of the group files is cut short, at each of its steps, by a crash or by
// two stop signals, followed by a sort that finds what it left; leftovers of older crashes; a
// second sort of the same folder; two names of one group file; a file-size limit.

#include "Files/CommitFile.h"
#include "VelmoraRunner.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/RunFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 15;

std::string GroupFile(int group) {
    return (group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt";
}

// Group group's file as a sort of the table of SortableFolder writes it.
std::string NewContent(int group) {
    return Native("3 ;0.5 ; ; ; ; ; ;" + std::to_string(group) + " ;\n");
}

std::string OldContent(int group) {
    return "old " + std::to_string(group);
}

// A table with a record in each group, and an old file for groups 1 to oldFiles.
void SortableFolder(int oldFiles) {
    std::string table = "header\n";
    for (int group = 1; group <= kGroups; ++group)
        table += std::to_string(group) + " " + std::to_string(group) + " 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    for (int group = 1; group <= oldFiles; ++group)
        WriteFile(GroupFile(group), OldContent(group));
}

std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// The group files' names, from 1 to groups, and others.
std::set<std::string> Names(int groups, std::set<std::string> others = {}) {
    for (int group = 1; group <= groups; ++group)
        others.insert(GroupFile(group));
    return others;
}

enum class State { Old, New, Mixed };

// Whether the group files are all new, all old (old files for groups 1 to oldFiles, none for the
// rest), or neither.
State GroupFilesState(int oldFiles) {
    bool allNew = true;
    bool allOld = true;
    for (int group = 1; group <= kGroups; ++group) {
        const bool exists = fs::exists(GroupFile(group));
        const std::string content = exists ? ReadFile(GroupFile(group)) : "";
        allNew = allNew && exists && content == NewContent(group);
        allOld = allOld && (group <= oldFiles ? exists && content == OldContent(group) : !exists);
    }
    return allNew ? State::New : allOld ? State::Old : State::Mixed;
}

// Whether each group file holds its old file or its new one: none is lost or cut.
bool EachOldOrNew(int oldFiles) {
    for (int group = 1; group <= kGroups; ++group) {
        const bool exists = fs::exists(GroupFile(group));
        const std::string content = exists ? ReadFile(GroupFile(group)) : "";
        if (content != NewContent(group) &&
            !(group <= oldFiles ? exists && content == OldContent(group) : !exists))
            return false;
    }
    return true;
}

// Runs the faulty velmora (see tests/support/FaultyFileSteps.h) with fault as VELMORA_FAULT.
Outcome FaultyVelmora(const std::string& fault, const std::string& arguments) {
#ifdef _WIN32
    SetEnvironmentVariableW(L"VELMORA_FAULT", Wide(fault).c_str());
    Outcome outcome =
        Run(CommandLineWord(VELMORA_FAULTY_EXE) + " " + arguments, 0, StandardOutput::Read);
    SetEnvironmentVariableW(L"VELMORA_FAULT", nullptr);
    return outcome;
#else
    const int status = Shell("VELMORA_FAULT='" + fault + "' '" VELMORA_FAULTY_EXE "' " + arguments +
                             " >velmora.out 2>velmora.err");
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("velmora.out"),
                    ReadFile("velmora.err")};
    fs::remove("velmora.out");
    fs::remove("velmora.err");
    return outcome;
#endif
}

// The steps of a sort's commit, from a sort that traces them.
int StepsOfASort(int oldFiles) {
    TempFolder folder;
    SortableFolder(oldFiles);
    const Outcome traced = FaultyVelmora("trace", "sort");
    EXPECT_EQ(traced.status, 0) << traced.err;
    int steps = 0;
    for (std::size_t at = 0; (at = traced.err.find("fault seam: step ", at)) != std::string::npos;
         ++at)
        ++steps;
    return steps;
}

const char* const kCompleted = "velmora: vat01.txt to vat15.txt: the sort that a crash cut short "
                               "was completed; they hold its results\n";
const char* const kUndone = "velmora: vat01.txt to vat15.txt: the sort that a crash cut short was "
                            "undone; they are as they were before it, and its leftovers are "
                            "removed\n";
const char* const kNoTable = "velmora: Testdata.txt: cannot be opened";

struct CrashCase {
    const char* name;
    int oldFiles; // groups 1 to this have an old file
};

class SortCutShort : public testing::TestWithParam<CrashCase> {};

// Killed at each step: no name ever lacks its file, and the next sort (of a table gone, so that
// it only looks) completes or undoes the commit, says which, and leaves no leftover.
TEST_P(SortCutShort, ByAKillAtEachStepIsCompletedOrUndoneByTheNextSort) {
    const int oldFiles = GetParam().oldFiles;
    const int steps = StepsOfASort(oldFiles);
    ASSERT_GT(steps, 2 * kGroups);
    for (int step = 1; step <= steps; ++step) {
        TempFolder folder;
        SortableFolder(oldFiles);
        const Outcome killed = FaultyVelmora("kill " + std::to_string(step), "sort");
        EXPECT_NE(killed.status, 0) << step;
        EXPECT_EQ(killed.err.find("fault seam:"), std::string::npos) << step << ": " << killed.err;
        EXPECT_TRUE(EachOldOrNew(oldFiles)) << step;
        fs::remove("Testdata.txt");
        const Outcome next = Velmora("sort");
        EXPECT_EQ(next.status, 2) << step;
        const State state = GroupFilesState(oldFiles);
        ASSERT_NE(state, State::Mixed) << step;
        const std::string said = state == State::New ? kCompleted : kUndone;
        EXPECT_EQ(next.err.substr(0, said.size()), said) << step << ": " << next.err;
        EXPECT_EQ(next.err.find(kNoTable, said.size()), said.size()) << step << ": " << next.err;
        EXPECT_EQ(FolderNames(), Names(state == State::New ? kGroups : oldFiles)) << step;
    }
}

#ifndef _WIN32
// Two stop signals at each step: the commit ends first, whole, and the tool as after one.
TEST_P(SortCutShort, ByTwoSignalsAtEachStepEndsWholeFirst) {
    const int oldFiles = GetParam().oldFiles;
    const int steps = StepsOfASort(oldFiles);
    for (int step = 1; step <= steps; ++step) {
        TempFolder folder;
        SortableFolder(oldFiles);
        const Outcome interrupted = FaultyVelmora("interrupt " + std::to_string(step), "sort");
        EXPECT_EQ(interrupted.status, 0) << step;
        EXPECT_EQ(interrupted.err, "") << step;
        EXPECT_EQ(GroupFilesState(oldFiles), State::New) << step;
        EXPECT_EQ(FolderNames(), Names(kGroups, {"Testdata.txt"})) << step;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Commit, SortCutShort,
                         testing::Values(CrashCase{"EveryGroupFileThere", kGroups},
                                         CrashCase{"SomeGroupFilesNew", 7}),
                         [](const testing::TestParamInfo<CrashCase>& tested) {
                             return std::string(tested.param.name);
                         });

// What earlier crashes left is removed by its names, and nothing else: not a file named as an
// older version named its temporaries, nor one whose name only looks like ours.
TEST(Commit, LeftoversOfAnOlderCrashAreRemovedAndNothingElse) {
    TempFolder folder;
    SortableFolder(kGroups);
    const std::set<std::string> ours{"vat01.txt.~4242-0badf00d.new", "vat09.txt.~17-00000000.old",
                                     "vat15.txt.~1-ffffffff.new"};
    std::set<std::string> foreign{"vat01.txt.new",
                                  "vat01.txt.~x-0badf00d.new",
                                  "vat01.txt.~4242-0badf00.new",
                                  "vat01.txt.~4242-0badf00d.older",
                                  "vat01.txt~4242-0badf00d.new",
                                  "notes.txt.~4242-0badf00d.new",
                                  "vat16.txt.~1-00000000.new"};
    for (int number = 1; number < 100; ++number)
        foreign.insert("vat01.txt.new" + std::to_string(number));
#ifndef _WIN32
    // Windows' names are the same in either case.
    foreign.insert("vat01.txt.~4242-0BADF00D.new");
#endif
    for (const std::string& name : ours)
        WriteFile(name, "ours");
    for (const std::string& name : foreign)
        WriteFile(name, "kept " + name);
    const Outcome sorted = Velmora("sort");
    EXPECT_EQ(sorted.status, 0);
    EXPECT_EQ(sorted.err, kUndone);
    EXPECT_EQ(GroupFilesState(kGroups), State::New);
    EXPECT_EQ(FolderNames(), Names(kGroups, [&] {
                  std::set<std::string> kept = foreign;
                  kept.insert("Testdata.txt");
                  return kept;
              }()));
    for (const std::string& name : foreign)
        EXPECT_EQ(ReadFile(name), "kept " + name) << name;
}

// While another program holds the folder's commit file, as a sort under way does, a sort is
// refused before it writes anything.
TEST(Commit, ASecondSortOfTheFolderIsRefused) {
    TempFolder folder;
    SortableFolder(kGroups);
    TCommitFile::Holding holding = TCommitFile::Holding::Unmade;
    std::string why;
    const std::shared_ptr<TCommitFile> held = TCommitFile::Hold(holding, why);
    ASSERT_TRUE(held) << why;
    const Outcome second = Velmora("sort");
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "velmora: ~staged-files.commit: is being written by another program "
                          "(another sort of this folder); no group file was changed\n");
    EXPECT_EQ(GroupFilesState(kGroups), State::Old);
    EXPECT_EQ(FolderNames(), Names(kGroups, {"Testdata.txt", TCommitFile::kName}));
}

struct TwoNamesCase {
    const char* name;
    void (*link)(const fs::path& file, const fs::path& name);
    const char* skipped; // why the case cannot run here; null where it can
};

class TwoNamesOfOneGroupFile : public testing::TestWithParam<TwoNamesCase> {};

// vat02.txt is vat01.txt under another name: the sort is refused, and nothing is written.
TEST_P(TwoNamesOfOneGroupFile, AreRefusedWithNothingWritten) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    SortableFolder(kGroups);
    fs::remove("vat02.txt");
    GetParam().link("vat01.txt", "vat02.txt");
    const Outcome sorted = Velmora("sort");
    EXPECT_EQ(sorted.status, 2);
    EXPECT_EQ(sorted.err, "velmora: vat02.txt: cannot be written: it is vat01.txt under another "
                          "name; no group file was changed\n");
    EXPECT_EQ(ReadFile("vat01.txt"), OldContent(1));
    EXPECT_EQ(ReadFile("vat03.txt"), OldContent(3));
    EXPECT_EQ(FolderNames(), Names(kGroups, {"Testdata.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commit, TwoNamesOfOneGroupFile,
    testing::Values(TwoNamesCase{"HardLink",
                                 [](const fs::path& file, const fs::path& name) {
                                     fs::create_hard_link(file, name);
                                 },
                                 nullptr},
                    TwoNamesCase{"SymbolicLink",
                                 [](const fs::path& file, const fs::path& name) {
                                     fs::create_symlink(file, name);
                                 },
                                 NotOnWindows(kNoSymbolicLinks)}),
    [](const testing::TestParamInfo<TwoNamesCase>& tested) {
        return std::string(tested.param.name);
    });

// A workbook is made beside its file and put in its place in one step: when that step fails,
// the earlier workbook stays as it was and nothing of the run is left.
TEST(Commit, AWorkbookThatCannotTakeItsPlaceChangesNothing) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    ASSERT_EQ(Velmora("tabulate 1 1 report.xlsx").status, 0);
    const std::string earlier = ReadFile("report.xlsx");
    const Outcome outcome = FaultyVelmora("fail 1", "tabulate 1 1 report.xlsx");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "velmora: report.xlsx: cannot be replaced: injected fault; nothing was "
                           "written\n");
    EXPECT_EQ(ReadFile("report.xlsx"), earlier);
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"1.txt", "report.xlsx"}));
}

#ifndef _WIN32
// A file-size limit fails the write, which is said, rather than ending the tool without a word.
TEST(Commit, AFileSizeLimitIsSaidAndChangesNoGroupFile) {
    TempFolder folder;
    SortableFolder(kGroups);
    std::string table = "header\n";
    for (int record = 0; record < 2000; ++record)
        table += "1 1 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    const int status = Shell("ulimit -f 8; exec '" VELMORA_EXE "' sort 2>velmora.err");
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile("velmora.err"), "velmora: vat01.txt: could not be written whole: File too "
                                       "large; no group file was changed\n");
    fs::remove("velmora.err");
    EXPECT_EQ(GroupFilesState(kGroups), State::Old);
    EXPECT_EQ(FolderNames(), Names(kGroups, {"Testdata.txt"}));
}

// A file-size limit met while the workbook is made: said, the earlier workbook kept, nothing
// left beside it.
TEST(Commit, AFileSizeLimitIsSaidAndChangesNoWorkbook) {
    TempFolder folder;
    WriteFile("1.txt", kRunFile);
    ASSERT_EQ(Velmora("tabulate 1 1 report.xlsx").status, 0);
    const std::string earlier = ReadFile("report.xlsx");
    const int status =
        Shell("ulimit -f 8; exec '" VELMORA_EXE "' -q tabulate 1 5000 report.xlsx 2>velmora.err");
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadFile("velmora.err").find("velmora: report.xlsx: cannot be written: "),
              std::string::npos)
        << ReadFile("velmora.err");
    EXPECT_NE(ReadFile("velmora.err").find("File too large; nothing was written\n"),
              std::string::npos)
        << ReadFile("velmora.err");
    fs::remove("velmora.err");
    EXPECT_EQ(ReadFile("report.xlsx"), earlier);
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"1.txt", "report.xlsx"}));
}
#endif

} // namespace

// The commit of the group files, each step of it failed in turn through the test's own file
// steps (tests/support/FaultyFileSteps.cpp): at every instant each group file name holds its
// old file or its new one, and once the next sort has looked, all fifteen are old or all new,
// with nothing else left beside them.

#include "Files/StagingFolder.h"
#include "Mistrel/Data.h"
#include "Text/Problem.h"

#include "tests/support/FaultyFileSteps.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> GroupFileNames() {
    std::vector<std::string> names;
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        names.push_back(TDataManip::GroupFileName(group));
    return names;
}

std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// The folder of a sort: a record in each group, and an old file for the groups that have one.
struct Fixture {
    const char* name;
    int groupsWithOldFiles; // groups 1 to this have an old file
};

void Prepare(const Fixture& fixture) {
    std::string table = "header\n";
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        table += std::to_string(group) + " " + std::to_string(group) + " 3 w -18 w w w w w 0.5\n";
    WriteFile("Testdata.txt", table);
    for (int group = 1; group <= fixture.groupsWithOldFiles; ++group)
        WriteFile(TDataManip::GroupFileName(group), "old " + std::to_string(group));
}

// Group group's file as a sort of the fixture's table writes it.
std::string NewContent(int group) {
    return Native("3 ;0.5 ; ; ; ; ; ;" + std::to_string(group) + " ;\n");
}

bool AllNew() {
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        if (ReadFile(TDataManip::GroupFileName(group)) != NewContent(group))
            return false;
    return true;
}

bool AllOld(const Fixture& fixture) {
    for (int group = 1; group <= TDataManip::kGroups; ++group) {
        const std::string name = TDataManip::GroupFileName(group);
        const bool had = group <= fixture.groupsWithOldFiles;
        if (had ? ReadFile(name) != "old " + std::to_string(group) : fs::exists(name))
            return false;
    }
    return true;
}

// The names a folder holds after a sort: the table and the group files of the sort or of before.
std::set<std::string> ExpectedNames(const Fixture& fixture, bool sorted) {
    std::set<std::string> names{"Testdata.txt"};
    const int groups = sorted ? TDataManip::kGroups : fixture.groupsWithOldFiles;
    for (int group = 1; group <= groups; ++group)
        names.insert(TDataManip::GroupFileName(group));
    return names;
}

// The steps of a commit that nothing fails.
int StepsOfACommit(const Fixture& fixture) {
    TempFolder folder;
    Prepare(fixture);
    faulty_steps::SetPlan({});
    TDataManip sorter;
    EXPECT_TRUE(sorter.Run());
    EXPECT_TRUE(AllNew());
    return faulty_steps::StepsTaken();
}

class FailedCommitStep : public testing::TestWithParam<Fixture> {};

TEST_P(FailedCommitStep, LeavesEveryGroupFileOldOrNewAndNothingBeside) {
    const Fixture& fixture = GetParam();
    const int steps = StepsOfACommit(fixture);
    ASSERT_GT(steps, 2 * TDataManip::kGroups);
    for (int step = 1; step <= steps; ++step) {
        TempFolder folder;
        Prepare(fixture);
        faulty_steps::SetPlan({step, faulty_steps::Action::Fail, GroupFileNames()});
        TDataManip sorter;
        std::vector<std::string> problems;
        sorter.SetProblemHandler(
            [&problems](const Problem& problem) { problems.push_back(ProblemText(problem)); });
        const bool written = sorter.Run();
        EXPECT_EQ(faulty_steps::Lapses(), std::vector<std::string>()) << step;
        if (written) {
            // Only the record's clearing comes after the last file is in place.
            EXPECT_EQ(step, steps);
            EXPECT_TRUE(AllNew()) << step;
        } else {
            EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::GroupFileUnwritable) << step;
            ASSERT_EQ(problems.size(), 1u) << step;
            EXPECT_NE(
                problems[0].find(std::string("cannot be replaced: ") + faulty_steps::kInjected),
                std::string::npos)
                << step << ": " << problems[0];
            EXPECT_TRUE(AllOld(fixture)) << step;
            EXPECT_EQ(FolderNames(), ExpectedNames(fixture, false)) << step;
        }
        // The next sort looks: what a failed clearing of the record left is done with.
        faulty_steps::SetPlan({});
        {
            const TStagingFolder next(GroupFileNames());
            EXPECT_TRUE(next.Ready()) << step << ": " << next.Refusal();
            EXPECT_EQ(next.Recovered(), written ? Recovery::Completed : Recovery::NothingLeft)
                << step;
        }
        EXPECT_TRUE(written ? AllNew() : AllOld(fixture)) << step;
        EXPECT_EQ(FolderNames(), ExpectedNames(fixture, written)) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(StagedFiles, FailedCommitStep,
                         testing::Values(Fixture{"EveryGroupFileThere", TDataManip::kGroups},
                                         Fixture{"SomeGroupFilesNew", 7},
                                         Fixture{"NoGroupFileYet", 0}),
                         [](const testing::TestParamInfo<Fixture>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace

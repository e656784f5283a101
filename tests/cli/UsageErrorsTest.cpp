// The command lines that velmora refuses, as cases of UsageErrors.test run one by one.

#include "VelmoraRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kRunFile = "header\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n";

struct UsageCase {
    std::string name;
    std::string typed; // "velmora" and its arguments
    int status = 0;
    std::string err;       // every line, each ending in a newline
    std::string malformed; // why the case could not be read from the file; empty when it could
};

void PrintTo(const UsageCase& usage, std::ostream* out) {
    *out << usage.typed;
}

const char kProgram[] = "velmora";

// The case of block, the lines of one case that starts on line first of the file.
UsageCase CaseOf(const std::vector<std::string>& block, int first) {
    UsageCase usage;
    usage.name = block[0];
    const std::string where = USAGE_ERRORS ":" + std::to_string(first) + ": ";
    if (block.size() < 3) {
        usage.malformed = where + "a case needs a name, a command line and a status";
        return usage;
    }
    usage.typed = block[1];
    if (usage.typed.rfind(kProgram, 0) != 0)
        usage.malformed = where + "the command line does not start with velmora";
    const std::string& status = block[2];
    if (status.empty() || status.size() > 3 ||
        status.find_first_not_of("0123456789") != std::string::npos)
        usage.malformed = where + "'" + status + "' is no exit status";
    else
        usage.status = std::stoi(status);
    for (std::size_t line = 3; line < block.size(); ++line)
        usage.err += block[line] + "\n";
    return usage;
}

// Every case of the file; a single malformed one when it cannot be read.
std::vector<UsageCase> ReadCases() {
    std::ifstream file(USAGE_ERRORS);
    if (!file)
        return {{"Unreadable", "", 0, "", USAGE_ERRORS ": cannot be opened"}};
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    lines.emplace_back(); // the last case ends as the others do
    std::vector<UsageCase> cases;
    std::vector<std::string> block;
    int first = 0;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        if (!line.empty() && line[0] == '#')
            continue;
        if (line.empty()) {
            if (!block.empty())
                cases.push_back(CaseOf(block, first));
            block.clear();
            continue;
        }
        if (block.empty())
            first = static_cast<int>(number);
        block.push_back(line);
    }
    return cases;
}

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, AreRefusedWithTheirMessage) {
    const UsageCase& usage = GetParam();
    ASSERT_EQ(usage.malformed, "");
    TempFolder folder;
    WriteFile("5.txt", kRunFile);
    const Outcome outcome = Velmora(usage.typed.substr(sizeof kProgram - 1));
    EXPECT_EQ(outcome.status, usage.status);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, usage.err);
    EXPECT_EQ(ReadFile("5.txt"), kRunFile);
    EXPECT_FALSE(fs::exists("report.txt"));
    EXPECT_FALSE(fs::exists("vat01.txt"));
}

INSTANTIATE_TEST_SUITE_P(Velmora, UsageErrors, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<UsageCase>& usage) {
                             return usage.param.name;
                         });

} // namespace

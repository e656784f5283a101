// End-to-end tests of the summary: velmora summary, tabulate --summary, --limits, --max-rsd.

#include "VelmoraRunner.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A run file whose eight peaks have retention times 1 to 8 and, but for peak 1, areas of 50.
std::string RunFile(const std::string& firstArea) {
    std::string text = "header\n";
    for (int peak = 1; peak <= 8; ++peak)
        text += std::to_string(peak) + " " + std::to_string(peak) + " " +
                (peak == 1 ? firstArea : "50") + "\n";
    return text;
}

void WriteRunFiles(int first, const std::vector<std::string>& firstAreas) {
    for (std::size_t i = 0; i < firstAreas.size(); ++i)
        WriteFile(std::to_string(first + static_cast<int>(i)) + ".txt", RunFile(firstAreas[i]));
}

// The lines of a file, without their line ends.
std::vector<std::string> LinesOf(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(name));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// The cells of a CSV line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells(1);
    for (const char c : line)
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    return cells;
}

// The summary takes the numbers as the run files' text gives them, not as the fixed-width
// report rounds them, and leaves the report as it would be without it, and no temporary file.
TEST(VelmoraSummary, TabulateWritesItFromTheSameReading) {
    TempFolder folder;
    WriteRunFiles(1, {"100.0000001", "100.0000003", "100.0000002"});
    const Outcome alone = Velmora("tabulate 1 3 alone.txt");
    ASSERT_EQ(alone.status, 0) << alone.err;
    const Outcome both = Velmora("tabulate 1 3 report.txt --summary summary.csv");
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, "");
    EXPECT_EQ(ReadFile("report.txt"), ReadFile("alone.txt"));
    const std::vector<std::string> area = Cells(LinesOf("summary.csv")[2]);
    ASSERT_EQ(area.size(), 16u);
    EXPECT_EQ(area[0] + " " + area[1], "1 area");
    EXPECT_EQ(area[7], "100.0000001");
    EXPECT_EQ(area[8], "1");
    EXPECT_EQ(area[9], "100.0000003");
    EXPECT_EQ(area[10], "2");
    EXPECT_EQ(area[4].substr(0, 11), "100.0000002");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"1.txt", "2.txt", "3.txt", "alone.txt",
                                                    "report.txt", "summary.csv"}));
    // Alone, in the fixed-width form its name picks, the same figures.
    EXPECT_EQ(Velmora("summary 1 3 summary.txt").status, 0);
    EXPECT_EQ(LinesOf("summary.txt")[0], "*****     Peak Statistics      *****");
    EXPECT_NE(ReadFile("summary.txt").find(" 100.0000003 "), std::string::npos);
    EXPECT_EQ(Velmora("summary --format tsv 1 3 summary.txt").status, 0);
    EXPECT_EQ(LinesOf("summary.txt")[0].substr(0, 12), "Peak\tNumber\t");
}

// Each series above --max-rsd is named on a line of its own, and velmora ends with 3, also when
// run files were missing; a %RSD at the limit passes.
TEST(VelmoraSummary, MaxRsdNamesEachSeriesAboveItAndEndsWithThree) {
    TempFolder folder;
    WriteRunFiles(1, {"90", "100", "110"});
    const Outcome above = Velmora("summary 1 3 s.csv --max-rsd 2");
    EXPECT_EQ(above.status, 3);
    EXPECT_EQ(above.err, "velmora: peak 1 area: %RSD 10 is above --max-rsd 2\n");
    const Outcome missing = Velmora("tabulate 1 4 report.txt --summary s.csv --max-rsd=2.5");
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err, "velmora: 4.txt: cannot be opened: " + NoSuchFile() +
                               "\n"
                               "velmora: 1 of 4 run files were missing or incomplete\n"
                               "velmora: peak 1 area: %RSD 10 is above --max-rsd 2.5\n");
    const Outcome within = Velmora("summary 1 3 s.csv --max-rsd 10");
    EXPECT_EQ(within.status, 0);
    EXPECT_EQ(within.err, "");
    // START above END: nothing is written, and the summary there is kept.
    const Outcome none = Velmora("summary 3 1 s.csv --max-rsd 0");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "velmora: START 3 is above END 1: nothing was written\n");
    EXPECT_EQ(Cells(LinesOf("s.csv")[1])[2], "3");
}

// Limits from a reference sequence judge a later one: the runs outside mean ± 3 SD, and pairs of
// runs beyond the same 2 SD limit.
TEST(VelmoraSummary, JudgesARangeAgainstTheLimitsOfAReference) {
    TempFolder folder;
    WriteRunFiles(1, {"90", "100", "110"});
    ASSERT_EQ(Velmora("summary 1 3 ref.csv").status, 0);
    WriteRunFiles(4, {"100", "125", "131", "80"});
    const Outcome judged = Velmora("summary 4 7 new.csv --limits ref.csv");
    EXPECT_EQ(judged.status, 0);
    EXPECT_EQ(judged.err, "");
    const std::vector<std::string> lines = LinesOf("new.csv");
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(Cells(lines[2])[11] + " " + Cells(lines[2])[14] + " " + Cells(lines[2])[15],
              "70 130 1");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.end()),
              (std::vector<std::string>{
                  "",
                  "Run,Peak,Number,Value,SDs from mean",
                  "6,1,area,131,3.1",
                  "",
                  "First run,Second run,Peak,Number,Side,First value,Second value",
                  "5,6,1,area,above,125,131",
              }));
}

TEST(VelmoraSummary, SaysOnceWhichSeriesTheLimitsLack) {
    TempFolder folder;
    WriteRunFiles(1, {"90", "100", "110"});
    ASSERT_EQ(Velmora("summary 1 3 ref.csv").status, 0);
    std::vector<std::string> lines = LinesOf("ref.csv");
    std::string shortened;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != 2 && i != 16) // peak 1 area and peak 8 area
            shortened += lines[i] + "\r\n";
    WriteFile("ref.csv", shortened);
    const Outcome judged = Velmora("summary 1 3 new.csv --limits ref.csv");
    EXPECT_EQ(judged.status, 1);
    EXPECT_EQ(judged.err, "velmora: ref.csv: gives no limits for peak 1 area, peak 8 area; their "
                          "runs are judged against none\n");
    EXPECT_EQ(Cells(LinesOf("new.csv")[2])[11], "");
}

// A malformed limits file, a summary that would take the place of what it must not, or one
// that cannot be standard output: nothing is written, neither the summary nor the report.
struct RefusalCase {
    const char* name;
    std::string arguments;
    std::string err;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class SummaryRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(SummaryRefused, WritesNothing) {
    TempFolder folder;
    WriteRunFiles(1, {"90", "100", "110"});
    WriteFile("ref.csv", "Peak,Number,n,Missing,Mean,SD,%RSD,Min,Min run,Max,Max run,Mean - 3 SD,"
                         "Mean - 2 SD,Mean + 2 SD,Mean + 3 SD,Outside limits\r\n"
                         "1,area,3,0,100,10,10,90,1,110,3,70,80,120,130,0\r\n"
                         "1,area,3,0,100,ten,10,90,1,110,3,70,80,120,130,0\r\n");
    WriteFile("notes.txt", "my notes\n");
    const auto before = FolderNames();
    const Outcome refused = Velmora(GetParam().arguments);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, GetParam().err);
    EXPECT_EQ(FolderNames(), before);
    EXPECT_EQ(ReadFile("notes.txt"), "my notes\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryRefused,
    testing::Values(
        RefusalCase{"MalformedLimits", "tabulate 1 3 report.txt --summary s.csv --limits ref.csv",
                    "velmora: ref.csv:3: the SD \"ten\" is not a number of 0 or more; nothing was "
                    "written\n"},
        RefusalCase{"LimitsFileMissing", "summary 1 3 s.csv --limits none.csv",
                    "velmora: none.csv: cannot be read for its limits: " + NoSuchFile() +
                        "; nothing was written\n"},
        RefusalCase{"NotASummary", "tabulate 1 3 report.txt --summary notes.txt",
                    "velmora: notes.txt: exists and is not a summary; no summary was written; "
                    "use --replace to replace it\n"},
        RefusalCase{"TheReport", "tabulate 1 3 report.txt --summary ./report.txt",
                    "velmora: ./report.txt: is the report itself; no summary was written\n"},
        RefusalCase{"ARunFile", "summary --replace 1 3 2.txt",
                    "velmora: 2.txt: is one of the run files of the range; no summary was "
                    "written\n"},
        RefusalCase{"TheLimitsFile", "summary 1 3 ref.csv --limits ref.csv",
                    "velmora: ref.csv: is the summary the limits come from; no summary was "
                    "written\n"},
        RefusalCase{"ChartOverNotes", "summary 1 3 s.csv --chart notes.txt",
                    "velmora: notes.txt: exists and is not a trend chart; nothing was written; "
                    "use --replace to replace it\n"},
        RefusalCase{"ChartIsTheSummary", "summary 1 3 s.csv --chart ./s.csv",
                    "velmora: ./s.csv: is the summary itself; nothing was written\n"},
        RefusalCase{"ChartIsTheReport", "tabulate 1 3 r.txt --summary s.csv --chart r.txt",
                    "velmora: r.txt: is the report itself; nothing was written\n"},
        RefusalCase{"ChartIsARunFile", "summary --replace 1 3 s.csv --chart 3.txt",
                    "velmora: 3.txt: is one of the run files of the range; nothing was "
                    "written\n"},
        RefusalCase{"ChartIsTheLimitsFile", "summary 1 2 s.csv --limits ref.csv --chart ref.csv",
                    "velmora: ref.csv: is the summary the limits come from; nothing was "
                    "written\n"},
        RefusalCase{"StandardOutput", "summary 1 3 -",
                    "velmora: -: the summary is written to a file, not to standard output\n"}),
    [](const testing::TestParamInfo<RefusalCase>& tested) {
        return std::string(tested.param.name);
    });

// A summary or a chart that is another name of a run file is refused as that, each under its
// own name, though both are looked for in one listing of the folder; nothing is written.
TEST(VelmoraSummary, RefusesTheSummaryOrTheChartAsAHardLinkOfARunFile) {
    struct Case {
        const char* linked;
        std::string err;
    };
    for (const Case& linked :
         {Case{"s.csv", "velmora: s.csv: is one of the run files of the range; no summary was "
                        "written\n"},
          Case{"trend.svg", "velmora: trend.svg: is one of the run files of the range; nothing "
                            "was written\n"}}) {
        SCOPED_TRACE(linked.linked);
        TempFolder folder;
        WriteRunFiles(1, {"90", "100", "110"});
        fs::create_hard_link("2.txt", linked.linked);
        const auto before = FolderNames();
        const Outcome refused =
            Velmora("tabulate --replace 1 3 report.txt --summary s.csv --chart trend.svg");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, linked.err);
        EXPECT_EQ(FolderNames(), before);
    }
}

// An earlier summary is replaced whole; with --replace any file is.
TEST(VelmoraSummary, ReplacesAnEarlierSummaryOrWhatItIsAllowedTo) {
    TempFolder folder;
    WriteRunFiles(1, {"90", "100", "110"});
    ASSERT_EQ(Velmora("summary 1 2 s.csv").status, 0);
    EXPECT_EQ(Velmora("summary 1 3 s.csv").status, 0);
    EXPECT_EQ(Cells(LinesOf("s.csv")[2])[2], "3");
    WriteFile("notes.txt", "my notes\n");
    EXPECT_EQ(Velmora("summary --replace 1 3 notes.txt").status, 0);
    EXPECT_EQ(LinesOf("notes.txt")[0], "*****     Peak Statistics      *****");
    EXPECT_EQ(FolderNames(),
              (std::set<std::string>{"1.txt", "2.txt", "3.txt", "s.csv", "notes.txt"}));
}

// The chart is drawn from the summary's own figures: its limit lines and the run outside them
// stand where those figures put them; an earlier chart is replaced, and nothing is left beside.
TEST(VelmoraSummary, DrawsTheChartOfTheSummarysFigures) {
    TempFolder folder;
    std::vector<std::string> areas(20, "100");
    areas[12] = "1000";
    WriteRunFiles(1, areas);
    const Outcome drawn = Velmora("tabulate 1 20 report.txt --summary s.csv --chart trend.svg");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string chart = ReadFile("trend.svg");
    EXPECT_EQ(chart.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(chart.find("Runs 1 to 20"), std::string::npos);
    // Run 13 of peak 1's area is the one run beyond three SDs of the range's own limits.
    const std::string outside = chart.substr(chart.find("id=\"series1-outside\""));
    EXPECT_NE(outside.substr(0, outside.find("</g>")).find(">13</text>"), std::string::npos);
    EXPECT_EQ(Velmora("summary 1 10 s.csv --chart trend.svg").status, 0);
    EXPECT_NE(ReadFile("trend.svg").find("Runs 1 to 10"), std::string::npos);
    std::set<std::string> expected{"report.txt", "s.csv", "trend.svg"};
    for (int run = 1; run <= 20; ++run)
        expected.insert(std::to_string(run) + ".txt");
    EXPECT_EQ(FolderNames(), expected);
}

} // namespace

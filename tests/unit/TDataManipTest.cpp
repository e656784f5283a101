/*
 * Runs the sorter end to end on small tables and compares the group files vat01.txt to vat15.txt,
 * the problems handed on and the failure code with exact expected values. File names are relative,
 * so a TempFolder comes before the first write of a test. Tables that must sort without a problem
 * go through Sort and are read back with GroupFiles; tests of skipped, refused or stopped runs use
 * a GatheringSorter directly. Files holding "old" text serve as witnesses that a refused run
 * changed nothing, and counts of folder entries show that no temporary file stayed behind.
 */
#include "Mistrel/Data.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/NotOnWindows.h"
#include "tests/support/SpreadsheetSaved.h"
#include "tests/support/SystemReasons.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>
#ifdef _WIN32
#include "Files/Wide.h"
#include "tests/support/SystemReasons.h"

#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

// Eleven words, as many as a record has fields, but not numbers, so a table that begins with it
// gives no problem about its header.
const char* const kHeader = "first group third a level b c d e f value\n";

// Pads to two digits: 5 gives vat05.txt, 15 gives vat15.txt.
std::string GroupFile(int group) {
    return (group < 10 ? "vat0" : "vat") + std::to_string(group) + ".txt";
}

// A record with the fields that matter; the skipped words are filler.
std::string Record(const std::string& first, const std::string& group, const std::string& third,
                   const std::string& level, const std::string& value) {
    // The arguments land in fields 1, 2, 3, 5 and 11, the ones the sorter reads; one filler word
    // takes field 4 and five take fields 6 to 10.
    return first + " " + group + " " + third + " w " + level + " w w w w w " + value + "\n";
}

// A TDataManip that gathers its problems in the order they are handed on.
class GatheringSorter : public TDataManip {
  public:
    GatheringSorter() {
        // The handler keeps a pointer to this object, so the sorter has to stay where it was
        // built; a copied handler would still fill the vector of the first object.
        SetProblemHandler([this](const Problem& found) { problems.push_back(found); });
    }
    const std::vector<Problem>& Problems() const { return problems; }

  private:
    // Not emptied between runs, so a test that counts problems takes a new sorter for each Run.
    std::vector<Problem> problems;
};

// Runs the sorter on a table and checks that every group file was written.
void Sort(const std::string& table) {
    // Replaces the table of an earlier call, which lets one test sort two tables in the same
    // folder and compare the results.
    WriteFile("Testdata.txt", table);
    GatheringSorter sorter;
    // A failed assertion here returns from Sort alone; the calling test goes on and compares
    // whatever files it finds.
    ASSERT_TRUE(sorter.Run());
    EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::None);
    // The message is evaluated only when the expectation fails, that is, when there is a first
    // problem to show.
    EXPECT_TRUE(sorter.Problems().empty()) << sorter.Problems().front().message;
    // A group without records gets a file too, an empty one, so 15 files must exist whatever the
    // table holds.
    for (int group = 1; group <= 15; ++group)
        EXPECT_TRUE(fs::is_regular_file(GroupFile(group))) << group;
}

// The content of every non-empty group file, by group number; the others must be empty. Every
// line must end as text mode writes it (CR LF on Windows).
std::map<int, std::string> GroupFiles() {
    std::map<int, std::string> content;
    // Empty files are left out of the map, so comparing the whole map also proves that the groups
    // not named in it came out empty.
    for (int group = 1; group <= 15; ++group)
        if (std::string text = ReadFile(GroupFile(group)); !text.empty()) {
            // Converting to plain line ends and back must give the same text; a line end of the
            // wrong kind shows up as a difference.
            EXPECT_EQ(text, Native(FromNative(text))) << group;
            // Kept with plain line ends, so the expected texts can be written with \n on each
            // platform.
            content[group] = FromNative(text);
        }
    return content;
}

TEST(TDataManip, WritesTheWorkedExampleLineForEachLevel) {
    TempFolder folder;
    Sort(std::string(kHeader) + Record("7", "1", "3", "-18", "0.25") +
         Record("7", "2", "3", "-10", "0.25") + Record("7", "3", "3", "-2", "0.25") +
         Record("7", "4", "3", "2", "0.25") + Record("7", "5", "3", "10", "0.25") +
         Record("7", "6", "3", "15", "0.25"));
    // A line holds the third field, six columns for the levels -18, -10, -2, 2, 10 and 15 in that
    // order, and then the first field. The value stands in the column of its level and the other
    // five stay blank. For level 2 that is 3, three blanks, 0.25, two blanks, 7.
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{1, "3 ;0.25 ; ; ; ; ; ;7 ;\n"},
                                                        {2, "3 ; ;0.25 ; ; ; ; ;7 ;\n"},
                                                        {3, "3 ; ; ;0.25 ; ; ; ;7 ;\n"},
                                                        {4, "3 ; ; ; ;0.25 ; ; ;7 ;\n"},
                                                        {5, "3 ; ; ; ; ;0.25 ; ;7 ;\n"},
                                                        {6, "3 ; ; ; ; ; ;0.25 ;7 ;\n"}}));
}

TEST(TDataManip, SingleRecordGivesOneFileOfOneLine) {
    TempFolder folder;
    // Group 7 has no record in this table, so the older text must be replaced by an empty file; if
    // it were kept, the map would have a second entry.
    WriteFile("vat07.txt", "older content\n");
    Sort(std::string(kHeader) + Record("7", "3", "3", "-10", "0.25"));
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{3, "3 ; ;0.25 ; ; ; ; ;7 ;\n"}}));
}

TEST(TDataManip, OrdersByLevelThenByTable) {
    TempFolder folder;
    // Levels 10 and -18 alternate in the table. In the file the two records of -18 come first, and
    // within a level the table's order holds: 1.1 before 1.2, then 5.1 before 5.2.
    Sort(std::string(kHeader) + Record("1", "10", "1", "10", "5.1") +
         Record("2", "10", "2", "-18", "1.1") + Record("3", "10", "3", "10", "5.2") +
         Record("4", "10", "4", "-18", "1.2"));
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{10, "2 ;1.1 ; ; ; ; ; ;2 ;\n"
                                                             "4 ;1.2 ; ; ; ; ; ;4 ;\n"
                                                             "1 ; ; ; ; ;5.1 ; ;1 ;\n"
                                                             "3 ; ; ; ; ;5.2 ; ;3 ;\n"}}));
}

TEST(TDataManip, KeepsEveryRecordOfACellInOrder) {
    TempFolder folder;
    std::string table = kHeader;
    std::string expected;
    // All 250 records share group 15 and level 2, and k is the first field of each. A lost record,
    // a limit on the size of a cell or a change of order would therefore show in the last column.
    for (int k = 1; k <= 250; ++k) {
        table += Record(std::to_string(k), "15", "0", "2", "1");
        expected += "0 ; ; ; ;1 ; ; ;" + std::to_string(k) + " ;\n";
    }
    Sort(table);
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{15, expected}}));
}

TEST(TDataManip, WritesNumberTexts) {
    TempFolder folder;
    // Levels are compared as numbers, so -18.0, -1.8e1 and -18 share the first column. The first
    // and third fields reach both ends of the 32-bit integer range, and +5 loses its sign. Values
    // come out with six significant digits: 12.3456789 becomes 12.3457 and 1.5e6 becomes 1.5e+06.
    Sort(std::string(kHeader) + Record("12", "1", "-3", "-18.0", "90") +
         Record("1234567", "1", "2147483647", "-1.8e1", "12.3456789") +
         Record("-2147483648", "1", "+5", "-18", "1.5e6"));
    EXPECT_EQ(GroupFiles(),
              (std::map<int, std::string>{{1, "-3 ;90 ; ; ; ; ; ;12 ;\n"
                                              "2147483647 ;12.3457 ; ; ; ; ; ;1234567 ;\n"
                                              "5 ;1.5e+06 ; ; ; ; ; ;-2147483648 ;\n"}}));
}

// Layouts of the same two records that must all be read alike.
class TableLayout : public testing::TestWithParam<std::string> {};

// One expected result serves all the layouts, so a layout that lost, doubled or shifted a record
// would fail.
TEST_P(TableLayout, FilesEachRecordOnce) {
    TempFolder folder;
    Sort(GetParam());
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ; ; ; ;0.5 ; ; ;1 ;\n"
                                                            "4 ; ; ; ;1.5 ; ; ;2 ;\n"}}));
}

// In order: plain lines, no line end after the last record, blank lines at the end, CR LF, records
// that do not keep to lines, and a byte-order mark with a very long header and filler word. In the
// fifth, the first record runs on to a second line and the next record starts on that same line,
// so after the header a line end separates fields just as a blank does.
INSTANTIATE_TEST_SUITE_P(
    TDataManip, TableLayout,
    testing::Values("h\n1 2 3 w 2 w w w w w 0.5\n2 2 4 w 2 w w w w w 1.5\n",
                    "h\n1 2 3 w 2 w w w w w 0.5\n2 2 4 w 2 w w w w w 1.5",
                    "h\n1 2 3 w 2 w w w w w 0.5\n2 2 4 w 2 w w w w w 1.5\n\n  \n\t\n",
                    "h\r\n1 2 3 w 2 w w w w w 0.5\r\n2 2 4 w 2 w w w w w 1.5\r\n",
                    "h\n1 2 3 w 2\n w w w w w 0.5 2 2 4 w 2 w w w w w 1.5\n",
                    "\xEF\xBB\xBF" + std::string(1000, 'h') + "\n1 2 3 " + std::string(1000, 'w') +
                        " 2 w w w w w 0.5\n2 2 4 w 2 w w w w w 1.5\n"));

// Nothing to sort changes nothing: the group files a user had stay as they were.
TEST(TDataManip, TablesWithoutRecordsChangeNoGroupFile) {
    // Two well-formed records that fit no cell: 16 is past the last group and 7 is not one of the
    // levels. They are skipped, which leaves as little to file as an empty table does.
    const std::string skipped =
        std::string(kHeader) + Record("1", "16", "3", "2", "1") + Record("1", "2", "3", "7", "1");
    for (const std::string& table :
         {std::string(), std::string("header only"), std::string("header\n"),
          std::string("header\n\n \n"), std::string("header\r"), skipped}) {
        // A new folder for each table, so that a file written for one cannot be mistaken for the
        // output of the next.
        TempFolder folder;
        WriteFile("vat01.txt", "old");
        WriteFile("Testdata.txt", table);
        GatheringSorter sorter;
        // Having nothing to file is a success, not a failure; what tells it apart is that both
        // counts are 0.
        EXPECT_TRUE(sorter.Run()) << table;
        EXPECT_EQ(sorter.RecordsFiled(), 0) << table;
        EXPECT_EQ(sorter.GroupFilesWritten(), 0) << table;
        EXPECT_EQ(ReadFile("vat01.txt"), "old") << table;
        EXPECT_FALSE(fs::exists("vat02.txt")) << table;
    }
}

// A table saved with a CR alone at each line end, as old Mac programs save, reads line by line.
TEST(TDataManip, ReadsATableOfCarriageReturnsAlone) {
    TempFolder folder;
    // If a CR alone did not end a line, the whole table would be one line, skipped as the header,
    // and no record would be filed.
    Sort("h\r1 2 3 w 2 w w w w w 0.5\r2 2 4 w 2 w w w w w 1.5\r");
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ; ; ; ;0.5 ; ; ;1 ;\n"
                                                            "4 ; ; ; ;1.5 ; ; ;2 ;\n"}}));
}

// A word of any length in a field that is skipped costs nothing; in one that is read it is
// too long to be a number, however many digits it has.
TEST(TDataManip, PassesOverLongWordsAndRefusesLongNumbers) {
    TempFolder folder;
    // Three times 2 to the 20th, or 3145728 digits, far beyond the 256 characters that a number
    // may have.
    const std::string huge(3 << 20, '7');
    // Here the long word is field 4, which is not read, so the record is filed as usual.
    Sort(std::string(kHeader) + "1 2 3 " + huge + " 2 w w w w w 0.5\n");
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ; ; ; ;0.5 ; ; ;1 ;\n"}}));
    // The same word as field 11, the value, must be read as a number and so refuses the table.
    WriteFile("Testdata.txt", std::string(kHeader) + "1 2 3 w 2 w w w w w " + huge + "\n");
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    ASSERT_EQ(sorter.Problems().size(), 1u);
    // The problem quotes the first 40 characters of the word and an ellipsis, which keeps the
    // message short however long the word is.
    const std::string expected = "field 11 (value) is \"" + std::string(40, '7') +
                                 "...\", which is longer than 256 characters, so not a number; a "
                                 "record is";
    EXPECT_EQ(sorter.Problems()[0].message.substr(0, expected.size()), expected);
}

// First lines, each skipped as the header, and whether it reads as a record and is reported.
TEST(TDataManip, ReportsAHeaderLineThatReadsAsARecord) {
    // A line reads as a record when it has exactly 11 fields, with integers in fields 1 to 3 and
    // numbers in 5 and 11. Whether the group and level exist plays no part. The header that ends
    // in \r makes a CR LF line once the test adds its \n.
    const struct {
        std::string header;
        bool record;
    } cases[] = {
        {"1 2 3 w -18 w w w w w 0.5", true},
        {"7 99 3 w 15.5 w w w w w 1e3", true}, // fits no group nor level, yet reads as a record
        {"\xEF\xBB\xBF"
         "1 2 3 w -18 w w w w w 0.5",
         true}, // after a UTF-8 byte-order mark
        {"1\t2  3 w -18 w w w w w 0.5\r", true},
        {"first group third a level b c d e f value", false},
        {"1 2 3 w -18 w w w w w", false},          // ten fields
        {"1 2 3 w -18 w w w w w 0.5 more", false}, // twelve
        {"1 2 3.5 w -18 w w w w w 0.5", false},
        {"1 2 3 w -18 w w w w w value", false},
        {"", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        WriteFile("Testdata.txt", c.header + "\n" + Record("1", "2", "3", "2", "1"));
        GatheringSorter sorter;
        ASSERT_TRUE(sorter.Run()) << c.header;
        // The first line is skipped in either case: even a header that reads as a record adds no
        // line, and the record after it is the one filed.
        EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ; ; ; ;1 ; ; ;1 ;\n"}}))
            << c.header;
        std::vector<std::string> problems;
        for (const Problem& problem : sorter.Problems())
            problems.push_back(ProblemText(problem));
        EXPECT_EQ(problems, c.record ? std::vector<std::string>{"Testdata.txt:1: skipped as the "
                                                                "header, yet it reads as a record; "
                                                                "add a header line if the table "
                                                                "has none"}
                                     : std::vector<std::string>{})
            << c.header;
    }
}

TEST(TDataManip, MissingTableWritesNothing) {
    TempFolder folder;
    WriteFile("vat01.txt", "old");
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    // A table that is not there and one that is a folder give this same failure; their problems
    // tell them apart.
    EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::TableUnopenable);
    // The old text shows that the group files are not emptied before the table has been opened.
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(fs::exists("vat02.txt"));
    ASSERT_EQ(sorter.Problems().size(), 1u);
    EXPECT_EQ(sorter.Problems()[0].file, "Testdata.txt");
}

TEST(TDataManip, SkipsAndReportsRecordsThatFitNoCell) {
    TempFolder folder;
    WriteFile("Testdata.txt",
              std::string(kHeader) + Record("1", "1", "1", "15.5", "1") +
                  Record("2", "0", "2", "2", "2") + Record("3", "16", "3", "2", "3") +
                  Record("4", "1", "4", "-18.01", "4") + Record("5", "1", "5", "15", "5"));
    GatheringSorter sorter;
    // Records that fit no cell are skipped one by one and the run still succeeds, unlike a
    // malformed record, which refuses the whole table.
    ASSERT_TRUE(sorter.Run());
    // A level has to match exactly: 15.5 is not taken as 15, nor -18.01 as -18, so one line
    // remains.
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{1, "5 ; ; ; ; ; ;5 ;5 ;\n"}}));
    std::vector<std::pair<int, std::string>> lines;
    for (const Problem& problem : sorter.Problems())
        lines.emplace_back(problem.line, problem.message);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::make_pair(2, std::string("record skipped: field 5 (level) is 15.5, "
                                                      "none of -18, -10, -2, 2, 10 and 15")));
    EXPECT_EQ(lines[1],
              std::make_pair(3, std::string("record skipped: field 2 (group) is 0, outside 1 "
                                            "to 15")));
    EXPECT_EQ(lines[2].first, 4);
    EXPECT_EQ(lines[3].first, 5);
    EXPECT_NE(lines[3].second.find("-18.01"), std::string::npos);
}

struct MalformedCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits and underscores.
    const char* name;
    std::string records;
    int line;
    std::string message;
};

// What follows the reason a record did not read.
const std::string kRecordForm = "; a record is 11 fields separated by white space, of which 1, 2 "
                                "and 3 are integers and 5 and 11 numbers; no group file was "
                                "changed";

// Tables with a record that cannot be read, each with the line and the full message it must give.
class MalformedTable : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTable, StopsWithoutWritingAnything) {
    TempFolder folder;
    WriteFile("vat01.txt", "old");
    // The good record ahead of the bad one belongs to group 1. If the sorter wrote as it read,
    // vat01.txt would already have changed when the bad record is met.
    WriteFile("Testdata.txt", kHeader + Record("1", "1", "1", "2", "1") + GetParam().records);
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::TableMalformed);
    // Reading ends at the first malformed record, so there is a single problem.
    ASSERT_EQ(sorter.Problems().size(), 1u);
    const Problem& problem = sorter.Problems()[0];
    EXPECT_EQ(problem.file, "Testdata.txt");
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_EQ(problem.message, GetParam().message);
    EXPECT_EQ(ReadFile("vat01.txt"), "old");
    EXPECT_FALSE(fs::exists("vat02.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    TDataManip, MalformedTable,
    testing::Values(
        MalformedCase{"DecimalInAnIntegerField", Record("3.0", "1", "1", "2", "1"), 3,
                      "field 1 is \"3.0\", which is not an integer" + kRecordForm},
        MalformedCase{"GroupNotANumber", Record("1", "one", "1", "2", "1"), 3,
                      "field 2 (group) is \"one\", which is not an integer" + kRecordForm},
        MalformedCase{"IntegerOutOfRange", Record("1", "1", "2147483648", "2", "1"), 3,
                      "field 3 is \"2147483648\", which is not an integer" + kRecordForm},
        MalformedCase{"LevelNotANumber", Record("1", "1", "1", "abc", "1"), 3,
                      "field 5 (level) is \"abc\", which is not a number" + kRecordForm},
        MalformedCase{"OneWordTooMany", "7 2 3 J. Smith -18 w w w w 0.5\n", 3,
                      "field 5 (level) is \"Smith\", which is not a number" + kRecordForm},
        MalformedCase{"DecimalComma", "\n\n" + Record("1", "1", "1", "2", "0,5"), 5,
                      "field 11 (value) is \"0,5\", which is not a number (a decimal comma? "
                      "numbers need a full stop)" +
                          kRecordForm},
        MalformedCase{"CommaThatCouldBeEitherBetweenTabs",
                      "7\t2\t3\tHPLC 1\t-18\tw\tw\tw\tw\tw\t1,234\n", 3,
                      "field 11 (value) is \"1,234\", which is not a number (1.234 with a "
                      "decimal comma, or 1234 with a thousands separator?)" +
                          kRecordForm},
        MalformedCase{"NotANumberWord", Record("1", "1", "1", "2", "nan"), 3,
                      "field 11 (value) is \"nan\", which is not a number" + kRecordForm},
        MalformedCase{"IncompleteExponent", Record("1", "1", "1", "2e", "1"), 3,
                      "field 5 (level) is \"2e\", which is not a number" + kRecordForm},
        MalformedCase{"FieldOfARecordBegunOnAnEarlierLine", "1 1\nx w 2 w w w w w 1\n", 4,
                      "field 3 of the record that starts on line 3 is \"x\", which is not an "
                      "integer" +
                          kRecordForm},
        MalformedCase{"LastRecordCutShort", "1 1 1 w 2\nw w", 3,
                      "the last record is cut short: field 8 is missing" + kRecordForm}),
    [](const testing::TestParamInfo<MalformedCase>& tested) { return tested.param.name; });

// A way in which the group files cannot all be written and placed: what makes it so, for the
// life of the object it returns, and the one problem it gives.
struct UnwritableGroupCase {
    const char* name;
    // Called just before Run. The deleter of the pointer it returns undoes the fault; a null
    // pointer without a deleter means that there is nothing to undo.
    std::function<std::shared_ptr<void>()> make;
    std::string problem;
    const char* skipped = nullptr; // why the case cannot run here; null where it can
    bool (*runsHere)() = nullptr;  // asked in the test's folder, when skipped is not null
};

// The table and the old group files are the same for each case, so the cases differ in the fault
// alone.
class UnwritableGroupFile : public testing::TestWithParam<UnwritableGroupCase> {};

// Every group file stays as it was, and no temporary file is left.
TEST_P(UnwritableGroupFile, ChangesNoGroupFile) {
    TempFolder folder;
    // A case with a reason to skip still runs if its runsHere says that it can; one without
    // runsHere is skipped outright. The folder is made first because the check may write a file in
    // it.
    if (GetParam().skipped && (!GetParam().runsHere || !GetParam().runsHere()))
        GTEST_SKIP() << GetParam().skipped;
    std::string table = kHeader;
    for (int group = 1; group <= 15; ++group)
        table += Record("1", std::to_string(group), "3", "2", "0.5");
    // Group 5 gets 201 lines of 22 characters, 4422 in all, while the other groups get one line
    // each. A limit of 1000 therefore stops vat05.txt and no other.
    for (int record = 0; record < 200; ++record) // a file of group 5 that is larger than the rest
        table += Record("1", "5", "3", "2", "0.5");
    WriteFile("Testdata.txt", table);
    for (int group = 1; group <= 15; ++group)
        WriteFile(GroupFile(group), "old " + std::to_string(group));
    GatheringSorter sorter;
    bool ran = false;
    {
        // The fault covers Run and nothing else. The table, itself larger than the file size
        // limit, is written before it, and the inner scope ends it before the results are read.
        const std::shared_ptr<void> fault = GetParam().make();
        ran = sorter.Run();
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::GroupFileUnwritable);
    ASSERT_EQ(sorter.Problems().size(), 1u);
    EXPECT_EQ(ProblemText(sorter.Problems()[0]), GetParam().problem);
    for (int group = 1; group <= 15; ++group) {
        // Where a case has put a folder in place of a group file, there is no old text to compare.
        if (fs::is_regular_file(GroupFile(group))) {
            EXPECT_EQ(ReadFile(GroupFile(group)), "old " + std::to_string(group)) << group;
        }
    }
    // The table and 15 group files, or 14 and a folder, make 16 entries; a temporary file left
    // behind would be one more.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 16);
}

// A disk that fills up while vat05.txt is written.
std::shared_ptr<void> FillTheDisk() {
#ifndef _WIN32
    // A limit on the size of a file stands in for the full disk, which is why the expected problem
    // says that the file is too large.
    return std::make_shared<FileSizeLimit>(1000);
#else
    // The case is skipped on Windows before this would be called; the branch is there so that the
    // function compiles.
    return nullptr;
#endif
}

#ifdef _WIN32
// Holds name open as another program may: sharing reading and writing, but not renaming, so
// that the file can be written in place but not replaced.
std::shared_ptr<void> HoldOpen(const char* name) {
    // FILE_SHARE_DELETE is left out, and that is what makes Windows refuse to replace the file
    // while the handle is open.
    const HANDLE file =
        CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    // The handle is closed when the last owner goes, so the file is free again once the fault's
    // scope ends.
    return std::shared_ptr<void>(file, [](HANDLE held) { CloseHandle(held); });
}
#endif

// Shown as the reason when the read-only case is skipped, since there the fault would not stop the
// write.
const char* const kReadOnlyFilesWritable =
    "this system lets the test write a read-only file (as it does root, and Wine run by root)";

// Whether a read-only file cannot be opened for writing here.
bool ReadOnlyFilesStopWrites() {
    WriteFile("probe.txt", "");
    // Replaces the permissions rather than adding to them, so the right to write is gone.
    fs::permissions("probe.txt", fs::perms::owner_read);
    // Opening for both reading and writing neither creates nor empties the file, so the result
    // depends on the right to write.
    const bool stopped = !std::ofstream("probe.txt", std::ios::in | std::ios::out).is_open();
    // Made writable again before it is removed, as Windows can refuse to delete a read-only file.
    fs::permissions("probe.txt", fs::perms::owner_write, fs::perm_options::add);
    // Has to go: the test counts the entries of this folder afterwards.
    fs::remove("probe.txt");
    return stopped;
}

INSTANTIATE_TEST_SUITE_P(
    TDataManip, UnwritableGroupFile,
    testing::Values(
        UnwritableGroupCase{"FolderInTheWay",
                            [] {
                                // The old file is removed first, since a folder cannot be made
                                // under a name that is taken. Nothing is put back, and the count
                                // of entries stays at 16.
                                fs::remove("vat03.txt");
                                fs::create_directory("vat03.txt");
                                return nullptr;
                            },
                            "vat03.txt: cannot be written: a folder has its name; no group file "
                            "was changed"},
        UnwritableGroupCase{
            "ReadOnlyGroupFile",
            [] {
                fs::permissions("vat09.txt", fs::perms::owner_read | fs::perms::group_read |
                                                 fs::perms::others_read);
                // A shared_ptr made from a null pointer and a deleter still calls the deleter,
                // which here gives back the right to write when the fault's scope ends.
                return std::shared_ptr<void>(nullptr, [](void*) {
                    fs::permissions("vat09.txt", fs::perms::owner_write, fs::perm_options::add);
                });
            },
            "vat09.txt: cannot be written: " + AccessDenied() + "; no group file was changed",
            kReadOnlyFilesWritable, ReadOnlyFilesStopWrites},
        UnwritableGroupCase{"FullDisk", FillTheDisk,
                            "vat05.txt: could not be written whole: File too large; no group file "
                            "was changed",
                            NotOnWindows(kNoFileSizeLimit)}),
    [](const testing::TestParamInfo<UnwritableGroupCase>& tested) { return tested.param.name; });

#ifdef _WIN32
// A suite of its own because HoldOpen exists on Windows only. The held file could be written in
// place, so this case fails at the replacing and not at the writing.
INSTANTIATE_TEST_SUITE_P(
    Windows, UnwritableGroupFile,
    testing::Values(UnwritableGroupCase{
        "OpenInAnotherProgram", [] { return HoldOpen("vat07.txt"); },
        "vat07.txt: cannot be replaced: it is open in another program; close it there and try "
        "again; no group file was changed"}),
    [](const testing::TestParamInfo<UnwritableGroupCase>& tested) { return tested.param.name; });
#endif

// A stop while the group files are written leaves every one as it was, and no temporary file.
TEST(TDataManip, AStopWhileWritingChangesNoGroupFile) {
    TempFolder folder;
    WriteFile("Testdata.txt", std::string(kHeader) + Record("1", "3", "1", "2", "1"));
    for (int group = 1; group <= 15; ++group)
        WriteFile(GroupFile(group), "old");
    // One folder serves all 15 rounds, because each must leave the files exactly as it found them.
    for (int stopAt = 1; stopAt <= 15; ++stopAt) {
        GatheringSorter sorter;
        // The handler is called from inside Run with a group's number, so Stop takes effect in the
        // middle of the writing. It refers to the local sorter and must not outlive it.
        sorter.SetGroupFileHandler([&](int group) {
            if (group == stopAt)
                sorter.Stop();
        });
        EXPECT_FALSE(sorter.Run());
        EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::Stopped);
        // Even a stop at group 15 leaves vat01.txt as it was, so no file may be replaced before
        // the handler has been called for the last group.
        EXPECT_EQ(sorter.StoppedInGroup(), stopAt);
        for (int group = 1; group <= 15; ++group)
            EXPECT_EQ(ReadFile(GroupFile(group)), "old") << stopAt << " " << group;
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 16);
    }
}

// The group files replace files that were there, and a symbolic link's file rather than the
// link.
TEST(TDataManip, ReplacesTheGroupFilesThroughLinks) {
    TempFolder folder;
    WriteFile("Testdata.txt", std::string(kHeader) + Record("2", "4", "2", "2", "2"));
    fs::create_directory("kept");
    WriteFile("kept/four.txt", "old");
    // Group 4 is left out because its name is about to become a link, and a link cannot be made
    // over an existing file.
    for (int group = 1; group <= 15; ++group)
        if (group != 4)
            WriteFile(GroupFile(group), "old");
    // NotOnWindows gives a reason on Windows and null elsewhere, so this branch runs where links
    // can be made. On Windows vat04.txt is an ordinary file and the test still checks that it is
    // replaced.
    if (!NotOnWindows(kNoSymbolicLinks))
        fs::create_symlink("kept/four.txt", "vat04.txt");
    else
        WriteFile("vat04.txt", "old");
    GatheringSorter sorter;
    ASSERT_TRUE(sorter.Run());
    EXPECT_EQ(ReadFile("vat04.txt"), Native("2 ; ; ; ;2 ; ; ;2 ;\n"));
    // Group 5 has no record, so its old text is replaced by nothing.
    EXPECT_EQ(ReadFile("vat05.txt"), "");
    if (!NotOnWindows(kNoSymbolicLinks)) {
        EXPECT_TRUE(fs::is_symlink("vat04.txt"));
        // The folder that the link points into must hold four.txt alone, with no temporary file
        // beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator("kept"), fs::directory_iterator()), 1);
    }
    // Fifteen group files, the table and the folder kept.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 17);
}

TEST(TDataManip, TableThatIsAFolderCannotBeOpened) {
    TempFolder folder;
    // A folder has the table's name, so the name exists and yet there is nothing to read.
    fs::create_directory("Testdata.txt");
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::TableUnopenable);
    EXPECT_EQ(sorter.Problems()[0].message, "is a folder, not a results table");
    EXPECT_FALSE(fs::exists("vat01.txt"));
}

TEST(TDataManip, ReadsTablesSavedAsUtf16) {
    const std::string table = "h\r\n1 2 3 w 2 w w w w w 0.5\r\n2 2 4 w 2 w w w w w 1.5\r\n";
    // Both byte orders have to give the same group files as the plain text would.
    for (const bool little : {true, false}) {
        TempFolder folder;
        Sort(Utf16(little, table));
        EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ; ; ; ;0.5 ; ; ;1 ;\n"
                                                                "4 ; ; ; ;1.5 ; ; ;2 ;\n"}}))
            << little;
    }
}

TEST(TDataManip, RefusesBrokenOrUnmarkedUtf16) {
    const std::string text = std::string(kHeader) + Record("1", "2", "3", "2", "1");
    const std::string records = Utf16(true, text);
    const std::string unmarked = "Testdata.txt: looks like UTF-16 without a byte-order mark; save "
                                 "it as UTF-8 or as UTF-16 with a byte-order mark; no group file "
                                 "was changed";
    const std::pair<std::string, std::string> cases[] = {
        {records + "x", "Testdata.txt:3: is not valid UTF-16: an odd number of bytes; no group "
                        "file was changed"},
        {Utf16(true, "h\r1 2 3 w 2 w w w w w 1\r") + "x",
         "Testdata.txt:3: is not valid UTF-16: an odd number of bytes; no group file was changed"},
        {records + std::string("\x00\xDC", 2) + Utf16(true, " 1").substr(2),
         "Testdata.txt:3: is not valid UTF-16: a lone surrogate; no group file was changed"},
        {records.substr(2), unmarked},
        {Utf16(false, text).substr(2), unmarked}};
    for (const auto& [table, message] : cases) {
        TempFolder folder;
        WriteFile("vat01.txt", "old");
        WriteFile("Testdata.txt", table);
        GatheringSorter sorter;
        EXPECT_FALSE(sorter.Run());
        // Broken encoding counts as a malformed table, not as one that could not be opened.
        EXPECT_EQ(sorter.LastFailure(), TDataManip::Failure::TableMalformed);
        ASSERT_EQ(sorter.Problems().size(), 1u);
        EXPECT_EQ(ProblemText(sorter.Problems()[0]), message);
        EXPECT_EQ(ReadFile("vat01.txt"), "old");
        EXPECT_FALSE(fs::exists("vat02.txt"));
    }
}

TEST(TDataManip, HandsOnProblemsInTableOrder) {
    TempFolder folder;
    WriteFile("Testdata.txt", std::string(kHeader) + Record("1", "0", "1", "2", "1") +
                                  Record("2", "1", "2", "3", "2") +
                                  Record("3", "1", "3", "2", "3") +
                                  Record("4", "x", "4", "2", "4"));
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    std::vector<std::int64_t> lines;
    for (const Problem& problem : sorter.Problems())
        lines.push_back(problem.line);
    // The records skipped come first; the malformed record that refuses the table, last.
    EXPECT_EQ(lines, (std::vector<std::int64_t>{2, 3, 5}));
    EXPECT_NE(sorter.Problems().back().message.find("no group file was changed"),
              std::string::npos);
    EXPECT_FALSE(fs::exists("vat01.txt"));
}

// Each way in which a group file can be the results table itself.
struct TableLinkCase {
    const char* name;
    // Called after the table has been written, as the links and the rename need it to exist.
    std::function<void()> link;    // makes vat05.txt the table
    const char* skipped = nullptr; // why the case cannot run on this system; null where it can
};

// A group file that is the table under another name must be left alone, or the sorter would
// overwrite its own input.
class GroupFileIsTheTable : public testing::TestWithParam<TableLinkCase> {};

TEST_P(GroupFileIsTheTable, IsNotWrittenAndTheOthersAre) {
    if (GetParam().skipped)
        GTEST_SKIP() << GetParam().skipped;
    TempFolder folder;
    // The first record belongs to group 5, whose file is the table, so its line is written
    // nowhere; the second shows that group 4 gets its file all the same.
    const std::string table =
        std::string(kHeader) + Record("1", "5", "1", "2", "1") + Record("2", "4", "2", "2", "2");
    WriteFile("Testdata.txt", table);
    GetParam().link();
    GatheringSorter sorter;
    // One group file left out is a problem to report but not a failure of the run.
    EXPECT_TRUE(sorter.Run());
    ASSERT_EQ(sorter.Problems().size(), 1u);
    EXPECT_EQ(ProblemText(sorter.Problems()[0]),
              "vat05.txt: is the results table Testdata.txt under another name; not written");
    EXPECT_EQ(ReadFile("Testdata.txt"), table);
    EXPECT_EQ(ReadFile("vat04.txt"), Native("2 ; ; ; ;2 ; ; ;2 ;\n"));
    // The 15 groups less the one that is the table.
    EXPECT_EQ(sorter.GroupFilesWritten(), 14);
    // The last group shows that the writing goes on after the file that was passed over.
    EXPECT_TRUE(fs::is_regular_file("vat15.txt"));
}

// In the first two cases one name is a symbolic link to the other, in either direction. A hard
// link is a second name of the same file with no link to follow, so comparing resolved paths would
// not find it. That case runs on Windows too.
INSTANTIATE_TEST_SUITE_P(
    TDataManip, GroupFileIsTheTable,
    testing::Values(
        TableLinkCase{"LinkToTheTable", [] { fs::create_symlink("Testdata.txt", "vat05.txt"); },
                      NotOnWindows(kNoSymbolicLinks)},
        TableLinkCase{"TableIsALinkToIt",
                      [] {
                          fs::rename("Testdata.txt", "vat05.txt");
                          fs::create_symlink("vat05.txt", "Testdata.txt");
                      },
                      NotOnWindows(kNoSymbolicLinks)},
        TableLinkCase{"HardLink", [] { fs::create_hard_link("Testdata.txt", "vat05.txt"); }}),
    [](const testing::TestParamInfo<TableLinkCase>& tested) { return tested.param.name; });

TEST(TDataManip, CountsRecordsFiledAndFilesWritten) {
    TempFolder folder;
    // The second record has group 16 and is skipped, so one record is filed, yet all 15 files are
    // written and 14 of them are empty.
    WriteFile("Testdata.txt", std::string(kHeader) + Record("1", "5", "1", "2", "1") +
                                  Record("2", "16", "2", "2", "2"));
    GatheringSorter sorter;
    EXPECT_TRUE(sorter.Run());
    EXPECT_EQ(sorter.RecordsFiled(), 1);
    EXPECT_EQ(sorter.GroupFilesWritten(), 15);
}

// Each way of saving runs through both tests below, which compare the saved table with the same
// table separated by blanks.
class SavedTableFile : public testing::TestWithParam<SpreadsheetCase> {};

// The group files of a table saved from a spreadsheet are those of its twin of blanks.
TEST_P(SavedTableFile, SortsAsItsBlankSeparatedTwin) {
    TempFolder folder;
    // Numbers with a decimal point, an exponent and a sign, since a saved table may have decimal
    // commas instead.
    const std::string table = std::string(kHeader) + Record("7", "3", "9", "-18", "0.25") +
                              Record("8", "3", "10", "2.0", "1.5e3") +
                              Record("9", "15", "11", "15", "-0.125");
    Sort(table);
    // Taken before the second Sort, which writes the same 15 files again.
    const std::map<int, std::string> twin = GroupFiles();
    const SpreadsheetCase& saved = GetParam();
    Sort(SpreadsheetSaved(table, saved.separator, saved.quoted, saved.decimalComma));
    EXPECT_EQ(GroupFiles(), twin);
    // Guards against two results that agree because both are wrong: groups 3 and 15 have records,
    // so two files must hold text.
    EXPECT_EQ(twin.size(), 2u);
}

// The table of blanks of rows ending in two blanks, saved: each row ends in an empty field
// after its last, which is no field, and the reader's first chunk ends inside those of one row.
std::string SavedWithEmptyFieldsAcrossTheFirstChunk(const SpreadsheetCase& saved,
                                                    std::string& twin) {
    std::string rows;
    for (int row = 0; row < 2000; ++row)
        rows += Record(std::to_string(row), std::to_string(row % 15 + 1), "9", "-18", "0.25");
    // Puts two blanks before each line end. The line end found at end then stands at end + 2, so
    // the search goes on from end + 3; starting any earlier would find the same one again.
    for (std::size_t end = rows.find('\n'); end != std::string::npos;
         end = rows.find('\n', end + 3))
        rows.insert(end, "  ");
    // How a row's two blanks look once saved: two separators and then the CR of its line end.
    const std::string emptyFields{saved.separator, saved.separator, '\r'};
    // A blank line saved is a CR LF; one of a blank alone, a separator more.
    for (const char* first : {"", " \n"})
        for (std::string padding = first; padding.size() < 200; padding += '\n') {
            // The caller's twin is rebuilt with each padding, so on return it is the table that
            // the returned bytes were saved from.
            twin = kHeader;
            twin += padding;
            twin += rows;
            std::string bytes =
                SpreadsheetSaved(twin, saved.separator, saved.quoted, saved.decimalComma);
            // Looks for a layout in which the two separators are the last bytes of the first chunk
            // and the CR is the first byte of the next. Blank lines move the rows by 2 bytes each
            // and the line of one blank by 3, so the two starts reach even and odd offsets. The
            // saved table has to be longer than a chunk, as compare throws if its start lies past
            // the end.
            if (bytes.compare(TTextReader::kChunk - 2, 3, emptyFields) == 0)
                return bytes;
        }
    // Not FAIL, which returns without a value and so cannot be used in a function that returns a
    // string.
    ADD_FAILURE() << "no padding puts the empty fields across the first chunk's end";
    return {};
}

TEST_P(SavedTableFile, SortsAsItsTwinWhereEmptyFieldsMeetTheReadersChunkEnd) {
    TempFolder folder;
    std::string twin;
    // Also fills twin, so this call has to come before twin is sorted.
    const std::string saved = SavedWithEmptyFieldsAcrossTheFirstChunk(GetParam(), twin);
    Sort(twin);
    const std::map<int, std::string> groups = GroupFiles();
    Sort(saved);
    EXPECT_EQ(GroupFiles(), groups);
}

INSTANTIATE_TEST_SUITE_P(Spreadsheet, SavedTableFile, testing::ValuesIn(kSpreadsheetCases),
                         [](const testing::TestParamInfo<SpreadsheetCase>& tested) {
                             return tested.param.name;
                         });

// A field of several words, as a spreadsheet's cell holds them, is one field.
TEST(TDataManip, TakesACellOfSeveralWordsAsOneField) {
    TempFolder folder;
    // With semicolons between the fields, the blank in "J. Smith" is part of field 4 and -18 stays
    // the level. The comma in 0,5 is then a decimal comma, and the value is written as 0.5.
    Sort("first;group;third;operator;level;b;c;d;e;f;value\r\n"
         "7;2;3;J. Smith;-18;w;w;w;w;w;0,5\r\n");
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ;0.5 ; ; ; ; ; ;7 ;\n"}}));
}

// A row saved as "Text (Tab delimited)": its cells of several words are one field each, and
// its numbers have decimal commas.
TEST(TDataManip, TakesATabSeparatedCellOfSeveralWordsAsOneField) {
    TempFolder folder;
    // The two tabs in a row enclose an empty field 8. It has to count, or 0,5 would be field 10
    // and the record one field short.
    Sort("first\tgroup\tthird\tinstrument\tlevel\toperator\tc\td\te\tf\tvalue\r\n"
         "7\t2\t3\tHPLC 1\t-18\tJ. Smith\tw\t\tw\tw\t0,5\r\n");
    EXPECT_EQ(GroupFiles(), (std::map<int, std::string>{{2, "3 ;0.5 ; ; ; ; ; ;7 ;\n"}}));
}

TEST(TDataManip, RefusesARecordThatMixesSeparators) {
    TempFolder folder;
    // Taken with both separators the row would have 11 fields and read as a record; it is refused
    // all the same, because the commas could mean two things.
    WriteFile("Testdata.txt", "h\n7,2,3,w,-18,w;w,w,w,w,0.5\n");
    GatheringSorter sorter;
    EXPECT_FALSE(sorter.Run());
    ASSERT_EQ(sorter.Problems().size(), 1u);
    EXPECT_EQ(ProblemText(sorter.Problems()[0]),
              "Testdata.txt:2: has both commas and semicolons between its fields, so a comma "
              "could be a decimal comma or a separator; save the file with one kind of "
              "separator; no group file was changed");
    EXPECT_FALSE(fs::exists("vat02.txt"));
}

} // namespace

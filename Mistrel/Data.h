#pragma once

#include "Text/Problem.h"
#include "Text/Utf16.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class TableWords;

// The records of one group at one level, in the order in which they were filed.
struct LevelCell {
    std::vector<int> firstFields; // field 1 of each record
    std::vector<int> thirdFields; // field 3
    std::vector<double> values;   // field 11
    std::size_t count() const { return values.size(); }
};

// Mistrel's processing class: files every record of "Testdata.txt" by group (1 to 15) and level
// (field 5: -18, -10, -2, 2, 10 or 15), then writes "vat01.txt" to "vat15.txt".
class TDataManip {
  public:
    // Why the last Run returned false; no group file was created or changed then.
    enum class Failure {
        None,
        TableUnopenable, // "Testdata.txt" could not be opened
        TableMalformed,  // a field did not read as it must, the last record was cut short, the
                         // table looks like UTF-16 without a byte-order mark, or reading failed
    };
    static constexpr const char* kTableName = "Testdata.txt";
    static constexpr int kGroups = 15;
    static constexpr int kLevels = 6;
    using ProgressHandler = std::function<void(std::int64_t linesDone, std::int64_t linesAll)>;
    using ProblemHandler = std::function<void(const Problem& problem)>;
    using GroupFileHandler = std::function<void(int groupNumber)>;

    TDataManip();

    // Reads the whole table, then writes the fifteen group files. Returns false, having written
    // nothing, when the table cannot be opened or is malformed. A header line that reads as a
    // record is reported (and skipped, as every header line), records that fit no group or
    // level are skipped, and group files that cannot be written (or that are the table itself,
    // through a link) are passed over; the rest is written. Each problem goes to the problem
    // handler as soon as it is found, so a malformed table may follow skipped records.
    bool Run();
    // Files the current record under the group and level of these numbers, both counted from 1.
    void AddRecord(int groupNumber, int levelNumber);

    Failure LastFailure() const { return failure; }
    // The records filed and skipped by the last Run, and the group files it wrote.
    std::int64_t RecordsFiled() const { return recordsFiled; }
    std::int64_t RecordsSkipped() const { return recordsSkipped; }
    int GroupFilesWritten() const { return groupFilesWritten; }
    // Called after each group file line written; never null.
    void SetProgressHandler(ProgressHandler handler);
    // Called as the writing of each group file begins, before it is emptied; never null.
    void SetGroupFileHandler(GroupFileHandler handler);
    // Called with each problem of the run as it is found: a malformed table, a record skipped, a
    // group file not written; never null.
    void SetProblemHandler(ProblemHandler handler);

  private:
    bool ReadTable(std::istream& table);
    bool ReadUtf16Table(Utf16Order order);
    bool HeaderReadsAsRecord(TableWords& words);
    bool ReadRecord(TableWords& words, int line);
    bool ReadField(TableWords& words, int field, int recordLine);
    bool Malformed(int line, const std::string& message);
    bool MalformedRecord(int line, const std::string& message);
    void FileRecord(int line);
    void SkipRecord(int line, const std::string& why);
    void WriteGroupFiles();
    void WriteGroupFile(int groupNumber, std::int64_t& linesDone, std::int64_t linesAll);
    void WriteLine(int levelNumber, int first, int third, double recordValue);
    LevelCell& Cell(int groupNumber, int levelNumber) {
        return cells[static_cast<std::size_t>(groupNumber - 1)]
                    [static_cast<std::size_t>(levelNumber - 1)];
    }

    std::ifstream inFile;
    std::ofstream outFile;
    std::array<std::array<LevelCell, kLevels>, kGroups> cells;
    double levelValue = 0;
    double value = 0;
    int group = 0;
    int firstField = 0;
    int thirdField = 0;
    int level = 0;
    std::string word;      // the field being read
    std::string levelText; // field 5 as written, for messages
    Failure failure = Failure::None;
    std::int64_t recordsFiled = 0;
    std::int64_t recordsSkipped = 0;
    int groupFilesWritten = 0;
    ProgressHandler progress;
    GroupFileHandler groupFileBegins;
    ProblemHandler problem;
};

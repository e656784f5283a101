#pragma once

#include "Files/FileIdentity.h"
#include "Files/StagedFiles.h"
#include "Text/Problem.h"
#include "Text/TextReader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
        TableUnopenable,     // "Testdata.txt" could not be opened
        TableMalformed,      // a field did not read as it must, the last record was cut short,
                             // the table looks like UTF-16 without a byte-order mark, or
                             // reading failed
        GroupFileUnwritable, // a group file could not be written whole or put in its place
        Stopped,             // Stop was called: see StoppedInGroup
    };
    static constexpr const char* kTableName = "Testdata.txt";
    // What a table without records to sort is told; the group files are left as they were.
    static constexpr const char* kNoRecords =
        "Testdata.txt holds no records; no group file was changed";
    static constexpr int kGroups = 15;
    static constexpr int kLevels = 6;
    // The name of a group's file: "vat01.txt" to "vat15.txt".
    static std::string GroupFileName(int groupNumber);
    using ProgressHandler = std::function<void(std::int64_t linesDone, std::int64_t linesAll)>;
    using ProblemHandler = std::function<void(const Problem& problem)>;
    using GroupFileHandler = std::function<void(int groupNumber)>;
    using ReadHandler = std::function<void(std::int64_t recordsRead)>;

    TDataManip();

    // Reads the whole table, then writes the fifteen group files, all at once: each under a
    // temporary name beside its place, and once all are whole they take their places. Returns
    // false, having changed no group file, when the table cannot be opened or is malformed,
    // when a group file cannot be written whole or put in its place, and when a stop came. A
    // table without records to sort (RecordsFiled() is 0) leaves every group file as it was. A
    // header line that reads as a record is reported (and skipped, as every header line),
    // records that fit no group or level are skipped, and a group file that is the table
    // itself, through a link, is passed over; the rest is written. Each problem goes to the
    // problem handler as soon as it is found, so a malformed table may follow skipped records.
    bool Run();
    // Files the current record under the group and level of these numbers, both counted from 1.
    void AddRecord(int groupNumber, int levelNumber);

    Failure LastFailure() const { return failure; }
    // The records filed and skipped by the last Run, and the group files it wrote.
    std::int64_t RecordsFiled() const { return recordsFiled; }
    std::int64_t RecordsSkipped() const { return recordsSkipped; }
    int GroupFilesWritten() const { return groupFilesWritten; }
    // The group whose file the last Run was writing when it stopped; 0 when it stopped while
    // reading the table. No group file was changed either way.
    int StoppedInGroup() const { return stoppedInGroup; }
    // Asks the Run under way, or the next one, to end after the record being read or the line
    // being written, changing no group file; from a handler, another thread or a signal
    // handler. Once the group files are whole and take their places, the Run ends as if none
    // came. Nothing takes the request back.
    void Stop() { stopRequested = true; }
    // Called after each record read; never null.
    void SetReadHandler(ReadHandler handler);
    // Called after each group file line written; never null.
    void SetProgressHandler(ProgressHandler handler);
    // Called as the writing of each group file begins; never null.
    void SetGroupFileHandler(GroupFileHandler handler);
    // Called with each problem of the run as it is found: a malformed table, a record skipped, a
    // group file not written; never null.
    void SetProblemHandler(ProblemHandler handler);

  private:
    bool OpenTable();
    bool ReadTable();
    bool HeaderReadsAsRecord();
    bool ReadRecord(std::int64_t line);
    bool ReadField(int field, std::int64_t recordLine);
    bool Malformed(std::int64_t line, const std::string& message);
    bool MalformedRecord(std::int64_t line, const std::string& message);
    void FileRecord(std::int64_t line);
    void SkipRecord(std::int64_t line, const std::string& why);
    bool WriteGroupFiles();
    bool WriteGroupFile(int groupNumber, TStagedFiles& staged, std::int64_t& linesDone,
                        std::int64_t linesAll);
    bool Replaceable(const std::string& name);
    bool WriteLines(int groupNumber, std::int64_t& linesDone, std::int64_t linesAll);
    bool StopAt(int groupNumber);
    bool Unchanged(const std::string& name, const std::string& message);
    void WriteLine(int levelNumber, int first, int third, double recordValue);
    LevelCell& Cell(int groupNumber, int levelNumber) {
        return cells[static_cast<std::size_t>(groupNumber - 1)]
                    [static_cast<std::size_t>(levelNumber - 1)];
    }

    TTextReader inFile;
    std::ofstream outFile;
    std::array<std::array<LevelCell, kLevels>, kGroups> cells;
    double levelValue = 0;
    double value = 0;
    int group = 0;
    int firstField = 0;
    int thirdField = 0;
    int level = 0;
    TTextReader::Token word; // the field being read
    std::string levelText;   // field 5 as written, for messages
    FileIdentity tableIdentity;
    Failure failure = Failure::None;
    std::atomic<bool> stopRequested = false;
    int stoppedInGroup = 0;
    std::int64_t recordsFiled = 0;
    std::int64_t recordsSkipped = 0;
    int groupFilesWritten = 0;
    ReadHandler recordRead;
    ProgressHandler progress;
    GroupFileHandler groupFileBegins;
    ProblemHandler problem;
};

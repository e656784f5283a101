#pragma once

#include "Files/FileIdentity.h"
#include "GroupFileWriter.h"
#include "RecordStore.h"
#include "TableReader.h"
#include "Text/Problem.h"
#include "Text/TextReader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Mistrel's processing class: files every record of the results table by group (1 to 15) and level
// (field 5: -18, -10, -2, 2, 10 or 15), then writes "vat01.txt" to "vat15.txt" beside it. It reads
// the table with a TTableReader, files in a TRecordStore and writes with a TGroupFileWriter.
class TDataManip {
  public:
    // Why the last Run returned false; no group file was created or changed then.
    enum class Failure {
        None,
        TableUnopenable,     // the table could not be opened
        TableMalformed,      // a field did not read as it must, the last record was cut short,
                             // the table looks like UTF-16 without a byte-order mark, or
                             // reading failed
        GroupFileUnwritable, // a group file could not be written whole or put in its place
        Stopped,             // Stop was called: see StoppedInGroup
    };
    static constexpr const char* kTableName = kResultsTableName;
    static constexpr int kGroups = TRecordStore::kGroups;
    static constexpr int kLevels = TRecordStore::kLevels;
    // The name of a group's file: "vat01.txt" to "vat15.txt".
    static std::string GroupFileName(int groupNumber);
    using ProgressHandler = TGroupFileWriter::ProgressHandler;
    using ProblemHandler = TGroupFileWriter::ProblemHandler;
    using GroupFileHandler = TGroupFileWriter::GroupFileHandler;
    using ReadHandler = std::function<void(std::int64_t recordsRead)>;

    // A sorter of the table of that name in the working folder.
    explicit TDataManip(std::string tableName = kTableName);

    const std::string& TableName() const { return tableName; }
    // What a table without records to sort is told; the group files are left as they were.
    std::string NoRecords() const;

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
    bool Malformed(const TableError& error);
    void FileRecord();
    void SkipRecord(std::int64_t line, const std::string& why);
    bool WriteGroupFiles();
    bool StopAt(int groupNumber);

    const std::string tableName;
    TTextReader inFile;
    TableRecord record; // the record being read
    TRecordStore store;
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

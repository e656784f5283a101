#pragma once

#include "Files/FileIdentity.h"
#include "Files/StagedFiles.h"
#include "RecordStore.h"
#include "Text/Problem.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

// Writes the group files of a record store, "vat01.txt" to "vat15.txt", all at once: each under
// a temporary name beside its place, and once all are whole they take their places. A group
// file holds its group's records level by level, each a line of eight columns, each ended by
// " ;": field 3, the six levels (the value in its level's column, the others empty), field 1.
class TGroupFileWriter {
  public:
    using ProgressHandler = std::function<void(std::int64_t linesDone, std::int64_t linesAll)>;
    using GroupFileHandler = std::function<void(int groupNumber)>;
    using ProblemHandler = std::function<void(const Problem& problem)>;
    enum class Outcome {
        Written,    // every group file took its place
        Unwritable, // a group file could not be written whole or put in its place
        Stopped,    // a stop came first: see StoppedInGroup
    };

    // A writer of the files of store, passing over a group file that is the results table of
    // that name and identity. It ends at the next line or group file once stopRequested is set, and
    // calls progress after each line written, groupFileBegins as each group file's writing
    // begins and problem with each group file passed over; none is null.
    TGroupFileWriter(const TRecordStore& store, const std::string& tableName,
                     const FileIdentity& tableIdentity, const std::atomic<bool>& stopRequested,
                     const ProgressHandler& progress, const GroupFileHandler& groupFileBegins,
                     const ProblemHandler& problem);

    // The name of a group's file: "vat01.txt" to "vat15.txt".
    static std::string FileName(int groupNumber);

    // Writes the fifteen group files; unless it returns Written, every group file is as it was
    // and the temporaries are removed.
    Outcome Write();
    // Why Write returned Unwritable: the group file and the reason, for whoever ends the run.
    const Problem& UnwritableProblem() const { return unwritable; }
    // The group files that Write put in their places.
    int FilesWritten() const { return filesWritten; }
    // The group whose file Write was writing when it stopped.
    int StoppedInGroup() const { return stoppedInGroup; }

  private:
    bool WriteGroupFile(int groupNumber, TStagedFiles& staged);
    bool Replaceable(const std::string& name);
    bool WriteLines(int groupNumber);
    void WriteLine(int levelNumber, int first, int third, double recordValue);
    bool StopAt(int groupNumber);
    bool Unchanged(const std::string& name, const std::string& message);

    const TRecordStore& store;
    const std::string& tableName;
    const FileIdentity& tableIdentity;
    const std::atomic<bool>& stopRequested;
    const ProgressHandler& progress;
    const GroupFileHandler& groupFileBegins;
    const ProblemHandler& problem;
    std::ofstream outFile;
    Outcome outcome = Outcome::Written;
    Problem unwritable;
    std::int64_t linesDone = 0;
    std::int64_t linesAll = 0;
    int filesWritten = 0;
    int stoppedInGroup = 0;
};

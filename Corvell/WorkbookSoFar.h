#pragma once

#include "Files/ReplacementFile.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

class TOutputFile;
class TSummary;
class TWorkbook;

// The workbook of a followed range as it stands between its rows: whole, of the runs so far,
// made beside the workbook's file and put in its place, for whoever opens it meanwhile. The
// runs' values come from their summary (which keeps them, spilled beside it past a limit), their
// problems from a temporary file of its own beside the workbook, removed in any case: memory
// stays the same at any range.
class TWorkbookSoFar {
  public:
    // The sheets after the runs' (the summary and the trends), added to book from figures; ""
    // when they are, else why not.
    using AddSheets = std::function<std::string(TWorkbook& book, TSummary& figures)>;

    // Readies the problems' temporary beside target, the workbook's file; the workbooks made
    // are named as newWorkbook gives, and keep the library's temporary files in
    // temporaryFolder. "" when ready, else the system's reason.
    std::string Begin(const std::string& target, const std::string& temporaryFolder,
                      std::function<std::string()> newWorkbook);
    // Keeps the problem of run index ("" for none); runs come in index order.
    void Add(std::int64_t index, const std::string& problem);
    // Makes the workbook of the runs of figures, each of which was added here too, and puts it
    // in its place; report, open on the target, is then opened and held again on the file now
    // there. "" when it is in place, else why not.
    std::string Write(TSummary& figures, const AddSheets& addSheets, TOutputFile& report);
    // The runs of the workbook last put in place; nullopt before the first.
    std::optional<std::int64_t> RunsInPlace() const { return runsInPlace; }

  private:
    std::string WriteRuns(TWorkbook& book, TSummary& figures);
    std::string PutInPlace(const std::string& made, TOutputFile& report);

    std::string target;
    std::string temporaryFolder;
    std::function<std::string()> newWorkbook;
    TReplacementFile problemsStage; // never committed: its temporary is removed in any case
    std::string problemsName;
    std::ofstream problems;
    std::optional<std::int64_t> runsInPlace;
};

#include "Commands.h"

#include "Corvell/Data.h"
#include "Messages.h"
#include "Mistrel/Data.h"
#include "Progress.h"
#include "Text/Numbers.h"

#include <cstdint>
#include <iostream>
#include <limits>

namespace {

// Converts an index argument as the window converts an index box (END before START, as the
// window does), and says why when it cannot: the text is no integer, or one out of range.
bool ConvertIndex(const char* name, const std::string& text, int& index) {
    switch (ParseInteger(text, index)) {
    case Conversion::Done:
        return true;
    case Conversion::OutOfRange:
        PrintError(std::string(name) + ": '" + text + "' is outside the integer range " +
                   std::to_string(std::numeric_limits<int>::min()) + " to " +
                   std::to_string(std::numeric_limits<int>::max()));
        return false;
    case Conversion::WrongForm:
        break;
    }
    PrintError(std::string(name) + ": '" + text + "' is not a valid integer value.");
    return false;
}

} // namespace

int RunTabulate(const std::string& startText, const std::string& endText, const std::string& output,
                std::optional<int> jobs) {
    int startIndex = 0;
    int endIndex = 0;
    if (!ConvertIndex("END", endText, endIndex) || !ConvertIndex("START", startText, startIndex))
        return kExitNothingDone;
    TDataStore store;
    if (jobs)
        store.SetJobs(*jobs);
    std::int64_t problems = 0;
    bool done = false;
    {
        Progress progress("rows");
        store.SetProgressHandler(
            [&progress](std::int64_t rows, std::int64_t all) { progress.Update(rows, all); });
        store.SetProblemHandler([&](const Problem& problem) {
            ++problems;
            progress.Print(ProblemText(problem));
        });
        done = output == "-" ? store.Tabulate(startIndex, endIndex, std::cout, "standard output")
                             : store.Tabulate(startIndex, endIndex, output.c_str());
    }
    if (!done)
        return kExitNothingDone;
    return problems == 0 ? kExitDone : kExitProblems;
}

int RunSort() {
    TDataManip sorter;
    std::int64_t problems = 0;
    bool done = false;
    {
        Progress progress("lines written");
        sorter.SetProgressHandler(
            [&progress](std::int64_t lines, std::int64_t all) { progress.Update(lines, all); });
        sorter.SetProblemHandler([&](const Problem& problem) {
            ++problems;
            progress.Print(ProblemText(problem));
        });
        done = sorter.Run();
    }
    if (!done || sorter.GroupFilesWritten() == 0)
        return kExitNothingDone;
    if (sorter.RecordsFiled() == 0) {
        PrintError("Testdata.txt: no records were sorted; the group files are empty");
        return kExitProblems;
    }
    return problems == 0 ? kExitDone : kExitProblems;
}

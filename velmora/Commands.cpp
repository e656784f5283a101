#include "Commands.h"

#include "Corvell/Data.h"
#include "Mistrel/Data.h"
#include "Platform/Exception.h"
#include "Platform/StrToInt.h"
#include "Problems.h"
#include "Progress.h"

#include <cstdint>
#include <iostream>
#include <limits>

namespace {

// Whether text, blanks aside, is a sign and decimal digits: an integer, if not one in range.
bool HasIntegerForm(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t digits = text[first] == '+' || text[first] == '-' ? first + 1 : first;
    return digits <= last && text.find_first_not_of("0123456789", digits) > last;
}

// Converts an index argument, END before START as the window does.
bool ConvertIndex(const char* name, const std::string& text, int& index) {
    try {
        index = StrToInt(text);
        return true;
    } catch (const EConvertError& error) {
        if (HasIntegerForm(text))
            PrintError(std::string(name) + ": '" + text + "' is outside the integer range " +
                       std::to_string(std::numeric_limits<int>::min()) + " to " +
                       std::to_string(std::numeric_limits<int>::max()));
        else
            PrintError(std::string(name) + ": " + error.what());
        return false;
    }
}

} // namespace

int RunTabulate(const std::string& startText, const std::string& endText,
                const std::string& output) {
    int startIndex = 0;
    int endIndex = 0;
    if (!ConvertIndex("END", endText, endIndex) || !ConvertIndex("START", startText, startIndex))
        return kExitNothingDone;
    TDataStore store;
    std::int64_t problems = 0;
    bool done = false;
    {
        Progress progress("rows");
        store.SetProgressHandler(
            [&progress](std::int64_t rows, std::int64_t all) { progress.Update(rows, all); });
        store.SetProblemHandler([&](const RunFileProblem& problem) {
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
        sorter.SetProblemHandler([&](const TableProblem& problem) {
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

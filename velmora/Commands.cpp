#include "Commands.h"

#include "Corvell/Data.h"
#include "Mistrel/Data.h"
#include "Platform/Exception.h"
#include "Platform/StrToInt.h"
#include "Problems.h"
#include "Progress.h"

namespace {

// Converts an index argument, END before START as the window does.
bool ConvertIndex(const char* name, const std::string& text, int& index) {
    try {
        index = StrToInt(text);
        return true;
    } catch (const EConvertError& error) {
        PrintError(std::string(name) + ": " + error.what());
        return false;
    }
}

template <typename Job> int StatusOf(bool done, const Job& job) {
    PrintProblems(job.Problems());
    if (!done)
        return kExitNothingDone;
    return job.Problems().empty() ? kExitDone : kExitProblems;
}

} // namespace

int RunTabulate(const std::string& startText, const std::string& endText,
                const std::string& output) {
    int startIndex = 0;
    int endIndex = 0;
    if (!ConvertIndex("END", endText, endIndex) || !ConvertIndex("START", startText, startIndex))
        return kExitNothingDone;
    TDataStore store;
    bool done = false;
    {
        Progress progress("rows");
        store.SetProgressHandler(
            [&progress](std::int64_t rows, std::int64_t all) { progress.Update(rows, all); });
        done = store.Tabulate(startIndex, endIndex, output.c_str());
    }
    return StatusOf(done, store);
}

int RunSort() {
    TDataManip sorter;
    bool done = false;
    {
        Progress progress("lines written");
        sorter.SetProgressHandler(
            [&progress](std::int64_t lines, std::int64_t all) { progress.Update(lines, all); });
        done = sorter.Run();
    }
    return StatusOf(done, sorter);
}

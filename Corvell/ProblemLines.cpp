/*
 * Turns problems into lines in two stages. Add collects the problems of one run file until one of
 * another file arrives; EndFile then joins that file to the range, or hands on the range first and
 * the file after it, which keeps the lines in order. Nothing else marks the last file as whole, so
 * Flush must follow the last Add.
 */
#include "ProblemLines.h"

#include "RunFileName.h"
#include "Text/Counted.h"

TProblemLines::TProblemLines(LineHandler handler) : handOn(std::move(handler)) {}

void TProblemLines::Add(const Problem& problem) {
    if (!file.empty() && file.front().file != problem.file)
        EndFile();
    // A file is counted at its first problem, so its problems must come one after another.
    if (file.empty())
        ++files;
    file.push_back(problem);
}

void TProblemLines::Flush() {
    EndFile();
    EndRange();
}

// The run file taken is whole: a single problem without a line joins the range, or starts one;
// anything else ends the range and is handed on as it is.
void TProblemLines::EndFile() {
    if (file.empty())
        return;
    const std::optional<int> index = RunFileIndex(file.front().file);
    const bool joinable = file.size() == 1 && file.front().line == 0 && index;
    // Widened so that adding 1 to the largest int does not overflow.
    if (joinable && range && range->message == file.front().message &&
        static_cast<long long>(range->last) + 1 == *index) {
        range->last = *index;
    } else {
        // If 3.txt and 4.txt share a message and 5.txt has another, the line for 3 to 4 goes out
        // here and 5 starts a new range.
        EndRange();
        if (joinable)
            range = Range{*index, *index, file.front().message};
        else
            for (const Problem& problem : file)
                handOn(ProblemText(problem));
    }
    file.clear();
}

void TProblemLines::EndRange() {
    if (!range)
        return;
    const Range& run = *range;
    const long long count = static_cast<long long>(run.last) - run.first + 1;
    if (count == 1)
        handOn(ProblemText({RunFileName(run.first), 0, run.message}));
    else
        handOn(RunFileName(run.first) + " to " + RunFileName(run.last) + ": " + run.message + " (" +
               std::to_string(count) + " files)");
    range.reset();
}

std::string TProblemLines::Summary(int startIndex, int endIndex) const {
    if (files == 0)
        return "";
    const std::int64_t all = std::int64_t{endIndex} - startIndex + 1;
    return Counted(files, "run file", all) + " were missing or incomplete";
}

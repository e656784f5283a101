#include "Commands.h"

#include "Corvell/Data.h"
#include "Corvell/Limits.h"
#include "Corvell/ProblemLines.h"
#include "Corvell/Resume.h"
#include "Corvell/Summary.h"
#include "Files/FileIdentity.h"
#include "Files/FullPath.h"
#include "Files/OutputFile.h"
#include "Files/StagingFolder.h"
#include "Follow.h"
#include "Interruption.h"
#include "Messages.h"
#include "Mistrel/Data.h"
#include "Progress.h"
#include "Text/Counted.h"
#include "Text/Numbers.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>
#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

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
    PrintError(std::string(name) + ": " + NotAnInteger(text));
    return false;
}

const char* const kStandardOutput = "standard output"; // the report "-", as problems name it

// Stops the job of store (a TDataStore or a TDataManip) when a signal has asked to.
template <typename Job> void StopWhenAsked(Job& job) {
    if (StopSignal() != 0)
        job.Stop();
}

// Writes the report with store to standard output: a regular file, held and cut back to its
// last whole row should a write fail, unless it is the results table; anything else as a
// stream. False when it was not written whole.
bool WriteToStandardOutput(TDataStore& store, int startIndex, int endIndex) {
    TOutputFile standardOutput;
    if (!standardOutput.TakeStandardOutput())
        return store.Tabulate(startIndex, endIndex, std::cout, kStandardOutput, std::nullopt);
    if (standardOutput.Identity() &&
        IdentityOf(TDataManip::kTableName) == standardOutput.Identity()) {
        PrintError(std::string(kStandardOutput) + ": is the results table " +
                   TDataManip::kTableName + "; nothing was written");
        return false;
    }
    return store.Tabulate(startIndex, endIndex, standardOutput, kStandardOutput);
}

// A stream that takes everything and keeps nothing: the report of a summary written alone.
std::ostream& Discarded() {
    class Discarding : public std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };
    static Discarding nowhere;
    static std::ostream stream(&nowhere);
    return stream;
}

// Whether the report, sent to standard output, was cut short by its reader closing it (| head),
// which ends the job without a word.
bool ReaderGone(const TDataStore& store) {
    return store.LastFailure() == TDataStore::Failure::OutputCut && store.WriteError() &&
           IsClosedPipe(*store.WriteError());
}

// Writes the report with store, the problems of its run files printed as TProblemLines gives
// them (unless quiet) and its own at once; false when it was not written whole. summary: the
// last line of a run whose run files had problems, else "".
// attach: called once the handlers are set, with the progress line and the problem lines, before
// anything is read.
bool WriteReport(TDataStore& store, int startIndex, int endIndex, const std::string& output,
                 bool quiet, std::string& summary,
                 const std::function<void(Progress&, TProblemLines&)>& attach) {
    // A progress line would land among the rows of a report on the same terminal.
    Progress progress("rows", output != "-" || !StandardOutputIsTerminal());
    TProblemLines lines([&progress, quiet](const std::string& line) {
        if (!quiet)
            progress.Print(InFolder(line));
    });
    store.SetProgressHandler([&](std::int64_t rows, std::int64_t all) {
        StopWhenAsked(store);
        progress.Update(rows, all);
    });
    store.SetWaitHandler([&store](std::int64_t, std::int64_t) { StopWhenAsked(store); });
    store.SetProblemHandler([&](const Problem& problem) {
        if (store.LastFailure() == TDataStore::Failure::None)
            return lines.Add(problem);
        lines.Flush();
        if (ReaderGone(store))
            return;
        // The store's refusal of a file that is not a report, with the way round it.
        const std::string hint = store.LastFailure() == TDataStore::Failure::OutputNotReport
                                     ? "; use --replace to replace it"
                                     : "";
        progress.Print(ProblemText(problem.file == kStandardOutput ? problem : Named(problem)) +
                       hint);
    });
    attach(progress, lines);
    StopWhenAsked(store);
#ifdef _WIN32
    // A table's CR LF line ends go out as they are, not as CR CR LF.
    if (output == "-" && store.Format() && WrittenInBinary(*store.Format()))
        _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool written = output.empty()
                             ? store.Tabulate(startIndex, endIndex, Discarded(), "", std::nullopt)
                         : output == "-" ? WriteToStandardOutput(store, startIndex, endIndex)
                                         : store.Tabulate(startIndex, endIndex, output.c_str());
    lines.Flush();
    summary = lines.Summary(startIndex, endIndex);
    return written;
}

// Readies summary for the tabulation of startIndex to endIndex to report ("-": standard
// output; "": none) as options ask, the limits read from their file; false, with the message
// printed, when it cannot be written. The limits go to store too, for the summary of a
// workbook, and to limitsRead. missing: the line that names the series for which the limits
// file gives none, "" when it gives all.
bool BeginSummary(TSummary& summary, TDataStore& store, int startIndex, int endIndex,
                  const std::string& report, const TabulateOptions& options, std::string& missing,
                  std::optional<RangeLimits>& limitsRead) {
    const std::string& path = options.summary;
    if (path == "-") {
        PrintError("-: the summary is written to a file, not to standard output");
        return false;
    }
    const ReportFormat format =
        options.summaryOnly && options.format ? *options.format : ReportFormatOfPath(path);
    const std::optional<FileIdentity> reportIdentity =
        report == "-" ? IdentityOfStandardOutput() : std::nullopt;
    if (!summary.Begin({path, format, options.replace, report == "-" ? "" : report, options.limits,
                        reportIdentity, options.chart, CurrentFolder()},
                       startIndex, endIndex)) {
        PrintError(ProblemText(summary.FailureProblem()) +
                   (summary.RefusedExisting() ? "; use --replace to replace it" : ""));
        return false;
    }
    if (options.limits.empty())
        return true;
    RangeLimits limits;
    Problem problem;
    if (!ReadLimitsFile(options.limits, limits, problem)) {
        PrintError(ProblemText(problem) + "; nothing was written");
        return false;
    }
    summary.SetLimits(limits);
    store.SetWorkbookLimits(limits, options.limits);
    limitsRead = limits;
    for (std::size_t series = 0; series < kSeriesCount; ++series)
        if (!limits[series].known)
            missing += (missing.empty() ? "" : ", ") + SeriesName(series);
    if (!missing.empty())
        missing = options.limits + ": gives no limits for " + missing +
                  "; their runs are judged against none";
    return true;
}

// "2.53": a figure as velmora's messages give it, in six significant digits.
std::string Figure(double number) {
    char text[32];
    return {text,
            std::to_chars(text, text + sizeof text, number, std::chars_format::general, 6).ptr};
}

// Names each series of summary whose %RSD is above most, on a line of its own; whether any is.
bool RsdAbove(const TSummary& summary, double most) {
    bool above = false;
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        const std::optional<double>& rsd = summary.Figures()[series].rsd;
        if (rsd && *rsd > most) {
            PrintError(SeriesName(series) + ": %RSD " + Figure(*rsd) + " is above --max-rsd " +
                       Figure(most));
            above = true;
        }
    }
    return above;
}

// Sorts the table with sorter, each problem printed as it is found and counted in problems;
// false when nothing was written.
bool SortTable(TDataManip& sorter, bool quiet, std::int64_t& problems) {
    Progress progress("lines written");
    sorter.SetReadHandler([&sorter](std::int64_t) { StopWhenAsked(sorter); });
    sorter.SetProgressHandler([&](std::int64_t lines, std::int64_t all) {
        StopWhenAsked(sorter);
        progress.Update(lines, all);
    });
    sorter.SetGroupFileHandler([&sorter](int) { StopWhenAsked(sorter); });
    sorter.SetProblemHandler([&](const Problem& problem) {
        ++problems;
        // The problem that ends the sort is its last line, which quiet keeps.
        if (!quiet || sorter.LastFailure() != TDataManip::Failure::None)
            progress.Print(ProblemText(Named(problem)));
    });
    StopWhenAsked(sorter);
    return sorter.Run();
}

std::vector<std::string> GroupFileNames() {
    std::vector<std::string> names;
    for (int group = 1; group <= TDataManip::kGroups; ++group)
        names.push_back(TDataManip::GroupFileName(group));
    return names;
}

// The line that says what became of a sort that a crash cut short while it replaced the group
// files; "" when there was none.
std::string RecoveryLine(Recovery recovered) {
    const std::string files =
        TDataManip::GroupFileName(1) + " to " + TDataManip::GroupFileName(TDataManip::kGroups);
    switch (recovered) {
    case Recovery::Completed:
        return files + ": the sort that a crash cut short was completed; they hold its results";
    case Recovery::Undone:
        return files + ": the sort that a crash cut short was undone; they are as they were "
                       "before it, and its leftovers are removed";
    case Recovery::NothingLeft:
    case Recovery::Failed:
        break;
    }
    return "";
}

// The line that says where a sort stopped, which changed no group file.
std::string GroupFilesLeft(const TDataManip& sorter) {
    const int group = sorter.StoppedInGroup();
    const std::string where =
        group == 0 ? TDataManip::kTableName : TDataManip::GroupFileName(group);
    return "stopped while " + std::string(group == 0 ? "reading " : "writing ") + Named(where) +
           "; no group file was changed";
}

} // namespace

// What a report that ended before END left, on the line that says so: the rows it holds (of
// report, "" for none), what became of the summary, and the command that goes on with it.
std::string RowsLeft(const TDataStore& store, int startIndex, int endIndex,
                     const std::string& output, const TabulateOptions& options,
                     const std::string& summaryLeft) {
    if (options.summaryOnly)
        return "stopped after reading " +
               TDataStore::RowsHeld(startIndex, endIndex, store.RowsWritten(), "runs") +
               summaryLeft;
    // A workbook is made whole again by a resumed job, which is no going on.
    const bool workbook = options.format.value_or(ReportFormatOfPath(output)) == ReportFormat::Xlsx;
    const std::string goOn =
        output == "-" || workbook ? "" : "; to go on: " + options.resumeCommand;
    return (output == "-" ? kStandardOutput : Named(output)) + " holds " +
           TDataStore::RowsHeld(startIndex, endIndex, store.RowsWritten()) + summaryLeft + goOn;
}

// What became of the summary of a report that ended before END: a followed report's is written
// for the rows it holds; any other's is not, as the figures of part of a range would pass for
// the whole.
std::string SummaryLeft(std::optional<TSummary>& figures, const TabulateOptions& options) {
    if (!figures)
        return "";
    if (!options.follow)
        return "; no summary was written";
    if (!figures->Finish())
        return "; " + ProblemText(figures->FailureProblem());
    return "; " + Named(options.summary) + " holds their figures";
}

// The tabulation's figures and judging, fed with each run as its row is written, and with the
// kept rows of a resumed report.
struct RunFigures {
    std::optional<TSummary> summary;
    std::optional<RunJudge> judge;
    TProblemLines* followedLines = nullptr; // handed on after each row while following

    void Add(std::int64_t index, const PeakNumbers& values, bool written) {
        if (followedLines)
            followedLines->Flush();
        if (summary)
            summary->Add(index, values);
        if (judge)
            judge->Add(index, values, written);
    }
};

int RunTabulate(const std::string& startText, const std::string& endText, const std::string& output,
                const TabulateOptions& options) {
    int startIndex = 0;
    int endIndex = 0;
    if (!ConvertIndex("END", endText, endIndex) || !ConvertIndex("START", startText, startIndex))
        return kExitNothingDone;
    if (startIndex > endIndex) {
        PrintError(TDataStore::StartAboveEnd(startIndex, endIndex));
        return kExitNothingDone;
    }
    TDataStore store;
    if (options.jobs)
        store.SetJobs(*options.jobs);
    store.SetReplaceAny(options.replace);
    store.SetFormat(options.summaryOnly ? std::nullopt : options.format);
    store.SetResume(options.resume);
    RunFigures run;
    std::optional<TSummary>& figures = run.summary;
    std::string missingLimits;
    std::optional<RangeLimits> limits;
    if (!options.summary.empty()) {
        figures.emplace();
        const std::string report = options.summaryOnly ? "" : output;
        if (!BeginSummary(*figures, store, startIndex, endIndex, report, options, missingLimits,
                          limits))
            return kExitNothingDone;
    }
    store.SetRunHandler(
        [&run](std::int64_t index, const PeakNumbers& values) { run.Add(index, values, true); });
    store.SetKeptHandler([&run, startIndex](std::int64_t rows) {
        ReadKeptRuns(startIndex, rows, [&run](std::int64_t index, const PeakNumbers& values) {
            run.Add(index, values, false);
        });
    });
    std::optional<Following> following;
    const auto follow = [&](Progress& progress, TProblemLines& lines) {
        if (!options.follow)
            return;
        run.followedLines = &lines;
        if (limits || options.maxRsd)
            run.judge.emplace(limits, options.maxRsd, [&progress](const std::string& line) {
                progress.Print(InFolder(line));
            });
        following.emplace(startIndex, endIndex, options, store, progress,
                          figures ? &*figures : nullptr);
    };
    const std::string reportOutput = options.summaryOnly ? "" : output;
    std::string summary;
    const bool written =
        WriteReport(store, startIndex, endIndex, reportOutput, options.quiet, summary, follow);
    if (store.LastFailure() == TDataStore::Failure::Stopped) {
        const std::string left =
            RowsLeft(store, startIndex, endIndex, output, options, SummaryLeft(figures, options));
        if (!following || !following->EndedIdle()) {
            PrintStopLine(left);
            return StopStatus();
        }
        if (!summary.empty())
            PrintError(summary);
        PrintError(InFolder(IdleLine(following->WaitedFor(), *options.idle)) + "; " + left);
        return kExitProblems;
    }
    if (!written) {
        if (ReaderGone(store))
            return kExitReaderGone;
        if (figures)
            PrintError(options.summary + ": not written, as the report was not written whole");
        return kExitNothingDone;
    }
    if (figures && !figures->Finish()) {
        PrintError(ProblemText(figures->FailureProblem()));
        return kExitNothingDone;
    }
    if (!summary.empty())
        PrintError(summary);
    if (!missingLimits.empty())
        PrintError(missingLimits);
    const bool problems = !summary.empty() || !missingLimits.empty();
    if (figures && options.maxRsd && RsdAbove(*figures, *options.maxRsd))
        return kExitRsdAbove;
    return problems ? kExitProblems : kExitDone;
}

int RunSummary(const std::string& startText, const std::string& endText, const std::string& output,
               TabulateOptions options) {
    options.summary = output;
    options.summaryOnly = true;
    return RunTabulate(startText, endText, output, options);
}

int RunSort(bool quiet) {
    // Held until the sort ends: a second sort of the folder is refused meanwhile.
    const TStagingFolder folder(GroupFileNames());
    if (!folder.Ready()) {
        PrintError(InFolder(folder.Refusal()) +
                   (folder.Recovered() == Recovery::Failed
                        ? "; the sort did not run, and the next one tries again"
                        : "; no group file was changed"));
        return kExitNothingDone;
    }
    if (const std::string line = RecoveryLine(folder.Recovered()); !line.empty())
        PrintError(InFolder(line));
    TDataManip sorter;
    std::int64_t problems = 0;
    const bool read = SortTable(sorter, quiet, problems);
    if (sorter.LastFailure() == TDataManip::Failure::Stopped) {
        PrintStopLine(GroupFilesLeft(sorter));
        return StopStatus();
    }
    if (!read)
        return kExitNothingDone;
    const std::int64_t skipped = sorter.RecordsSkipped();
    if (skipped > 0)
        PrintError(Counted(skipped, "record", sorter.RecordsFiled() + skipped) + " were skipped");
    if (sorter.RecordsFiled() == 0) {
        PrintError(InFolder(sorter.NoRecords()));
        return kExitProblems;
    }
    if (sorter.GroupFilesWritten() == 0)
        return kExitNothingDone;
    return problems == 0 ? kExitDone : kExitProblems;
}

/*
 * Lets a report run while its run files are still arriving. The store calls back for a run file's
 * index, the callback blocks in the follower, and the outcome tells the store to go on or to end.
 * When the follower has to wait it calls BeginWaiting, which brings the summary and workbook up to
 * the rows written. RunJudge stands apart from this: it takes each row's values and passes its
 * lines to the function it was given.
 */
#include "Follow.h"

#include "Corvell/Limits.h"
#include "Corvell/RunFileName.h"
#include "Interruption.h"

#include <charconv>
#include <cmath>

namespace {

// "2.53": a figure as velmora's messages give it, in six significant digits.
std::string Figure(double number) {
    char text[32];
    return {text,
            std::to_chars(text, text + sizeof text, number, std::chars_format::general, 6).ptr};
}

std::string SignedFigure(double number) {
    return (number > 0 ? "+" : "") + Figure(number);
}

// Options left unset keep the follower's own defaults. The others become whole milliseconds,
// rounded to the nearest: a settle of 1.5 seconds gives 1500, an idle of 0.5 minutes gives 30000.
TRunFileFollower::Settings FollowSettings(const TabulateOptions& options) {
    using Milliseconds = std::chrono::milliseconds;
    TRunFileFollower::Settings settings;
    if (options.settle)
        settings.settle = Milliseconds(std::llround(*options.settle * 1000));
    if (options.idle)
        settings.idle = Milliseconds(std::llround(*options.idle * 60000));
    return settings;
}

} // namespace

RunJudge::RunJudge(const std::optional<RangeLimits>& given, std::optional<double> most,
                   Print printer)
    : limits(given), maxRsd(most), print(std::move(printer)) {}

void RunJudge::Add(std::int64_t index, const PeakNumbers& values, bool say) {
    const std::string run = RunFileName(static_cast<int>(index));
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        const double value = values[series];
        // Without known limits, or with a NaN value, there is no distance in SDs to judge. The
        // statistics below are given the value all the same.
        if (limits && (*limits)[series].known && !std::isnan(value)) {
            const double sds = SdsFrom((*limits)[series], value);
            if (say && OutsideAction(sds))
                print(run + ": " + SeriesName(series) + " " + Figure(value) +
                      " is outside the action limits (" + SignedFigure(sds) + " SD)");
        }
        if (!maxRsd)
            continue;
        statistics[series].Add(index, value);
        const std::optional<double> rsd = statistics[series].Figures().rsd;
        const bool nowAbove = rsd && *rsd > *maxRsd;
        if (say && nowAbove && !above[series])
            print(run + ": " + SeriesName(series) + ": %RSD " + Figure(*rsd) +
                  " is above --max-rsd " + Figure(*maxRsd));
        // Kept up even when say is false, so that a resumed report does not repeat a crossing its
        // kept rows had made. With a maximum of 2, the figures 1.8, 2.1, 2.3, 1.9, 2.2 give lines
        // at 2.1 and 2.2.
        above[series] = nowAbove;
    }
}

Following::Following(int startIndex, int endIndex, const TabulateOptions& options,
                     TDataStore& dataStore, Progress& shown, TSummary* figures)
    : start(startIndex), store(dataStore), progress(shown), summary(figures),
      follower(
          endIndex, FollowSettings(options), [] { return StopSignal() != 0; },
          [this](int index) { BeginWaiting(index); }) {
    // The callback holds this, as the follower's two do, so the object must stay in place for as
    // long as the store may call it.
    store.SetRunFileWait([this](std::int64_t index) {
        waitedFor = static_cast<int>(index);
        switch (follower.Await(waitedFor)) {
        case TRunFileFollower::Outcome::Complete:
        case TRunFileFollower::Outcome::Skipped:
            return true;
        case TRunFileFollower::Outcome::Idle:
            endedIdle = true;
            break;
        case TRunFileFollower::Outcome::Stopped:
            store.Stop();
            break;
        }
        return false;
    });
}

// Before the report waits for run file index: the summary, and a workbook report, of the rows
// written so far, and the progress line that says what it waits for.
void Following::BeginWaiting(int index) {
    const std::int64_t rows = store.RowsWritten();
    if (summary && rows > rowsSummarised) {
        // Set before the writing is tried, so a summary that fails is tried again here only after
        // another row.
        rowsSummarised = rows;
        if (!summary->Finish() && !summaryFailed) {
            summaryFailed = true;
            progress.Print(ProblemText(summary->FailureProblem()));
        }
    }
    if (const std::optional<Problem> failed = store.RenewWorkbook(); failed && !workbookFailed) {
        workbookFailed = true;
        progress.Print(ProblemText(*failed));
    }
    std::string written = "no rows written";
    // Three rows from 5 are rows 5 to 7. The sum is made in 64 bits, since start + rows passes the
    // largest int when the range ends there.
    if (rows > 0)
        written = "rows " + std::to_string(start) + " to " +
                  std::to_string(std::int64_t{start} + rows - 1) + " written";
    progress.Say("waiting for " + RunFileName(index) + "; " + written);
}

std::string IdleLine(int waitedFor, double idleMinutes) {
    return RunFileName(waitedFor) + " was not complete within --idle " + Figure(idleMinutes) +
           (idleMinutes == 1 ? " minute" : " minutes");
}

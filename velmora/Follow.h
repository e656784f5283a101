#pragma once

#include "Commands.h"
#include "Corvell/Data.h"
#include "Corvell/LimitsFile.h"
#include "Corvell/RunFileFollower.h"
#include "Corvell/Statistics.h"
#include "Corvell/Summary.h"
#include "Progress.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

// Judges each run as its row is written, for a report that follows its run files: a value
// outside the action limits (±3 SD) of the --limits file, and a series whose %RSD goes above
// --max-rsd, each said on a line of its own. A series is said again only once it has come back
// to P or below.
class RunJudge {
  public:
    using Print = std::function<void(const std::string& line)>;
    RunJudge(const std::optional<RangeLimits>& limits, std::optional<double> maxRsd, Print print);
    // Takes the values of run index; say false: counted only (a resumed report's kept rows).
    void Add(std::int64_t index, const PeakNumbers& values, bool say);

  private:
    std::optional<RangeLimits> limits;
    std::optional<double> maxRsd;
    Print print;
    std::array<TSeriesStatistics, kSeriesCount> statistics;
    std::array<bool, kSeriesCount> above{};
};

// Makes a tabulation follow its run files as the instrument writes them (TRunFileFollower):
// each row waits for its run file, the progress line says what it waits for, and the summary
// and its chart, and a workbook report, are written anew each time the report has to wait, so
// that they stand for the rows written. A summary or workbook that cannot be written so is said
// once; the job goes on, and its last writing, at the end, says it again.
class Following {
  public:
    Following(int startIndex, int endIndex, const TabulateOptions& options, TDataStore& store,
              Progress& progress, TSummary* summary);
    // Whether the report ended for want of a new run file over the idle time.
    bool EndedIdle() const { return endedIdle; }
    // The index of the run file it waited for last.
    int WaitedFor() const { return waitedFor; }

  private:
    void BeginWaiting(int index);

    int start;
    TDataStore& store;
    Progress& progress;
    TSummary* summary;
    std::int64_t rowsSummarised = 0;
    bool summaryFailed = false;  // said once: the next writings would say the same
    bool workbookFailed = false; // the same
    TRunFileFollower follower;
    bool endedIdle = false;
    int waitedFor = 0;
};

// The line that names the idle time for a report that ended for want of a run file:
// "17.txt was not complete within --idle 30 minutes".
std::string IdleLine(int waitedFor, double idleMinutes);

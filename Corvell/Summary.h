#pragma once

#include "Files/FileIdentity.h"
#include "Files/ReplacementFile.h"
#include "LimitsFile.h"
#include "ReportFormat.h"
#include "Statistics.h"
#include "SummaryFormat.h"
#include "Text/Problem.h"
#include "TrendChart.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The summary of a range (SummaryFormat.h): each series' statistics, its limits and the runs
// outside them, gathered from the runs in index order as they are read, and written to a file
// of its own at the end. Memory stays the same at any range: the values of the first
// kHeldRuns runs are held, those of the rest go to a temporary file beside the summary, read
// again once the limits are known, and removed in any case. The summary is written under a
// temporary name beside its place and renamed over it only when whole; the chart is drawn
// meanwhile on a thread of its own, and put in its place after the summary.
class TSummary {
  public:
    // Where the summary goes and what it must not be.
    struct Target {
        std::string path = {};                     // UTF-8
        ReportFormat format = ReportFormat::Fixed; // Long is written as Csv; Xlsx refused
        bool replaceAny = false;                   // may replace a file that is not a summary
        std::string reportPath = {}; // the report written from the same reading; "" if none
        std::string limitsPath = {}; // the summary the limits come from; "" if none
        // The file the report is written to through a stream (standard output), if it is one.
        std::optional<FileIdentity> reportIdentity = {};
        std::string chartPath = {};  // the trend chart (SVG) drawn from it; "" for none
        std::string chartTitle = {}; // what the chart's title names after the range
    };

    // Settles that target may take the summary of startIndex to endIndex: not a run file of
    // the range, not the report, not the limits file, and, unless replaceAny, nothing or an
    // empty file or a summary of ours; the same of its chart, which must not be the summary
    // either, and is replaced without replaceAny only when empty or a chart of ours. false,
    // with the problem, when either may not.
    bool Begin(const Target& target, int startIndex, int endIndex);
    // Judges the runs against limits instead of the range's own; source names them.
    void SetLimits(const RangeLimits& limits);
    // Adds the values of run index; runs come in index order, each once.
    void Add(std::int64_t index, const PeakNumbers& values);
    // Writes the summary of the runs added and puts it in its place, then its chart; false,
    // with the problem, when either could not. More runs may be added after it, and it may be
    // called again.
    bool Finish();

    // The same figures for a reader of their own (a workbook's sheet) instead of a file: begun
    // with the values' temporary file beside path, and settled once the runs are added; then
    // each list is visited in the order the summary writes it. A visit is false when the
    // values cannot be read back whole.
    bool BeginBeside(const std::string& path, int startIndex, int endIndex);
    bool Settle();
    using SeriesVisit = std::function<void(std::size_t series, const SeriesRow& row)>;
    using OutsideVisit = std::function<void(const OutsideLimits& run)>;
    using PairVisit = std::function<void(const OutsideLimits& first, const OutsideLimits& second)>;
    bool VisitSeriesRows(const SeriesVisit& visit);
    bool VisitOutside(const OutsideVisit& visit);
    bool VisitPairs(const PairVisit& visit);
    // Each run added, its index and values, in index order.
    using RunVisit = std::function<void(std::int64_t index, const PeakNumbers& values)>;
    bool VisitRuns(const RunVisit& visit);
    // Each series' limits, after Finish or Settle.
    const RangeLimits& Limits() const { return limits; }
    // The runs added.
    std::int64_t Runs() const { return runs; }

    // The figures of each series, after Finish or Settle.
    const std::array<SeriesFigures, kSeriesCount>& Figures() const { return figures; }
    const Problem& FailureProblem() const { return failureProblem; }
    // Whether the summary was refused because a file that is not a summary is in its place.
    bool RefusedExisting() const { return refusedExisting; }

  private:
    bool Fail(const std::string& message);
    bool StageSpill();
    bool FailChart(const std::string& message);
    bool MayReplace();
    bool BeginChart(bool namesRunFile);
    std::string DrawChart(const std::string& temporary);
    // By how many SD value lies from the mean of its series' limits, which are known; 0 for a
    // value surely within the warning limits.
    double SdsFor(std::size_t series, double value) const;
    std::vector<OutsideLimits> FarthestOutside();
    template <typename Visit> bool ForEachRun(Visit visit);
    bool WriteSummary(std::ostream& out);
    bool WriteSeriesRows(std::ostream& out);
    bool WriteOutside(std::ostream& out);
    bool WritePairs(std::ostream& out);

    Target target;
    int rangeStart = 0;
    int rangeEnd = 0;
    std::array<TSeriesStatistics, kSeriesCount> statistics;
    std::array<SeriesFigures, kSeriesCount> figures;
    std::optional<RangeLimits> fixedLimits;
    RangeLimits limits;
    // 2 MB of values: the runs of a usual sequence, which then need no file.
    static constexpr std::size_t kHeldRuns = 16384;
    std::vector<PeakNumbers> held;
    TReplacementFile spillStage; // never committed: its temporary is removed whatever happens
    std::string spillName;
    std::ofstream spill;
    std::int64_t runs = 0;
    std::optional<TTrendChart> chart;
    Problem failureProblem;
    bool refusedExisting = false;
};

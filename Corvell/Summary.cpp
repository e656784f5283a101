#include "Summary.h"

#include "Files/ErrorText.h"
#include "Files/FileIdentity.h"
#include "Files/FullPath.h"
#include "Files/StopSignalsHeld.h"
#include "Limits.h"
#include "RunFileName.h"
#include "SummaryFormat.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <filesystem>
#include <future>
#include <system_error>

namespace {

const char* const kNothingWritten = "; no summary was written";
// The runs outside the limits that the chart is given at most, the farthest first: enough to
// mark every one a chart can show, in bounded memory whatever the range.
constexpr std::size_t kChartOutside = 100000;

// Whether path and other name one file, or would once written: the same file, or, when
// neither is there yet, the same place.
bool SamePlace(const std::string& path, const std::string& other) {
    if (other.empty())
        return false;
    if (SameFile(path, other))
        return true;
    std::error_code error;
    const auto place = [&error](const std::string& name) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(OpeningPath(name)),
                                                 error);
    };
    const std::filesystem::path a = place(path);
    const std::filesystem::path b = place(other);
    return !error && a == b;
}

// The first size bytes of the file at path (fewer when it is shorter); false when it cannot be
// read.
bool StartOf(const std::string& path, std::size_t size, std::string& start) {
    std::ifstream in(OpeningPath(path), std::ios::binary);
    start.assign(size, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad() && (in.good() || in.eof());
}

// Whether the file at path reads, and holds nothing or begins as a summary of ours.
bool HoldsNothingOrSummary(const std::string& path) {
    std::string start;
    return StartOf(path, SummaryFirstLine(ReportFormat::Csv).size() + 2, start) &&
           (start.empty() || BeginsAsSummary(start));
}

// Whether the file at path reads, and holds nothing or begins as a trend chart of ours.
bool HoldsNothingOrChart(const std::string& path) {
    std::string start;
    return !path.empty() && StartOf(path, TrendChartStart().size(), start) &&
           (start.empty() || start == TrendChartStart());
}

} // namespace

bool TSummary::Fail(const std::string& message) {
    failureProblem = {target.path, 0, message};
    return false;
}

bool TSummary::FailChart(const std::string& message) {
    failureProblem = {target.chartPath, 0, message};
    return false;
}

// Settles that the chart's path may take the chart, as Begin does the summary's; namesRunFile:
// whether it names a run file of the range.
bool TSummary::BeginChart(bool namesRunFile) {
    const std::string& path = target.chartPath;
    if (namesRunFile)
        return FailChart("is one of the run files of the range; nothing was written");
    if (SamePlace(path, target.reportPath) ||
        (target.reportIdentity && IdentityOf(path) == target.reportIdentity))
        return FailChart("is the report itself; nothing was written");
    if (SamePlace(path, target.path))
        return FailChart("is the summary itself; nothing was written");
    if (SamePlace(path, target.limitsPath))
        return FailChart("is the summary the limits come from; nothing was written");
    if (IsFolder(path))
        return FailChart(std::string("cannot be written: ") + kFolderHasTheName);
    std::error_code error;
    if (!target.replaceAny && std::filesystem::is_regular_file(OpeningPath(path), error)) {
        std::string start;
        if (!StartOf(path, TrendChartStart().size(), start))
            return FailChart("exists and cannot be read to tell whether it is a trend chart (" +
                             ReasonText(LastSystemError()) + "); nothing was written");
        if (!start.empty() && start != TrendChartStart()) {
            refusedExisting = true;
            return FailChart("exists and is not a trend chart; nothing was written");
        }
    }
    chart.emplace(rangeStart, rangeEnd);
    return true;
}

// Whether an existing file may take the summary's place: it is empty or a summary of ours.
bool TSummary::MayReplace() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(OpeningPath(target.path), error))
        return true;
    std::string start;
    ClearSystemError();
    if (!StartOf(target.path, SummaryFirstLine(ReportFormat::Csv).size() + 2, start))
        return Fail("exists and cannot be read to tell whether it is a summary (" +
                    ReasonText(LastSystemError()) + ")" + kNothingWritten);
    if (start.empty() || BeginsAsSummary(start))
        return true;
    refusedExisting = true;
    return Fail(std::string("exists and is not a summary") + kNothingWritten);
}

bool TSummary::Begin(const Target& wanted, int startIndex, int endIndex) {
    target = wanted;
    target.format = SummaryFormatOf(target.format);
    rangeStart = startIndex;
    rangeEnd = endIndex;
    const char* const path = target.path.c_str();
    if (target.format == ReportFormat::Xlsx)
        return Fail(std::string("cannot be written: a summary is written as text or as a .csv or "
                                ".tsv table, not as a workbook") +
                    kNothingWritten);
    // Both looked for in one listing of the folder, which on its own may take longer than the
    // rest of the summary.
    const std::vector<bool> runFiles = NameRunFilesOfRange(
        {target.path, target.chartPath}, startIndex, endIndex,
        {HoldsNothingOrSummary(target.path), HoldsNothingOrChart(target.chartPath)});
    if (runFiles[0])
        return Fail(std::string("is one of the run files of the range") + kNothingWritten);
    if (SamePlace(target.path, target.reportPath) ||
        (target.reportIdentity && IdentityOf(target.path) == target.reportIdentity))
        return Fail(std::string("is the report itself") + kNothingWritten);
    if (SamePlace(target.path, target.limitsPath))
        return Fail(std::string("is the summary the limits come from") + kNothingWritten);
    if (IsFolder(path))
        return Fail(std::string("cannot be written: ") + kFolderHasTheName);
    if (!target.replaceAny && !MayReplace())
        return false;
    if (!target.chartPath.empty() && !BeginChart(runFiles[1]))
        return false;
    return StageSpill();
}

bool TSummary::BeginBeside(const std::string& path, int startIndex, int endIndex) {
    target = {};
    target.path = path;
    rangeStart = startIndex;
    rangeEnd = endIndex;
    return StageSpill();
}

// Readies the values' temporary file beside the summary's path.
bool TSummary::StageSpill() {
    const std::int64_t rangeRuns = std::int64_t{rangeEnd} - rangeStart + 1;
    held.reserve(static_cast<std::size_t>(
        std::clamp<std::int64_t>(rangeRuns, 0, static_cast<std::int64_t>(kHeldRuns))));
    std::string why;
    spillName = spillStage.Stage(target.path, why);
    if (!spillName.empty())
        spill.open(OpeningPath(spillName), std::ios::binary | std::ios::trunc);
    if (spillName.empty() || !spill.is_open())
        return Fail("cannot be written: no temporary file beside it for the values (" +
                    (why.empty() ? ReasonText(LastSystemError()) : why) + ")");
    return true;
}

void TSummary::SetLimits(const RangeLimits& given) {
    fixedLimits = given;
}

void TSummary::Add(std::int64_t index, const PeakNumbers& values) {
    for (std::size_t series = 0; series < kSeriesCount; ++series)
        statistics[series].Add(index, values[series]);
    if (chart)
        chart->Add(index, values);
    if (held.size() < kHeldRuns)
        held.push_back(values);
    else
        spill.write(reinterpret_cast<const char*>(values.data()), sizeof(values));
    ++runs;
}

// Calls visit(index, values) for each run added, in order, from the values held and then the
// spilled ones; false when those cannot be read back whole.
template <typename Visit> bool TSummary::ForEachRun(Visit visit) {
    std::int64_t index = rangeStart;
    for (const PeakNumbers& values : held)
        visit(index++, values);
    std::ifstream in(OpeningPath(spillName), std::ios::binary);
    PeakNumbers values{};
    for (std::int64_t run = static_cast<std::int64_t>(held.size()); run < runs; ++run, ++index) {
        if (!in.read(reinterpret_cast<char*>(values.data()), sizeof(values)))
            return false;
        visit(index, values);
    }
    return true;
}

bool TSummary::VisitRuns(const RunVisit& visit) {
    return ForEachRun(visit);
}

bool TSummary::Settle() {
    ClearSystemError();
    spill.flush(); // kept open: a followed range is summarised again after more runs
    if (spill.fail())
        return Fail("cannot be written: the values could not be kept beside it (" +
                    ReasonText(LastSystemError()) + ")" + kNothingWritten);
    for (std::size_t series = 0; series < kSeriesCount; ++series) {
        figures[series] = statistics[series].Figures();
        limits[series] = fixedLimits ? (*fixedLimits)[series] : OwnLimits(figures[series]);
    }
    return true;
}

bool TSummary::Finish() {
    if (!Settle())
        return false;
    TReplacementFile replacement;
    std::string why;
    const std::string temporary = replacement.Stage(target.path, why);
    if (temporary.empty())
        return Fail("cannot be written: " + why);
    // The chart is drawn under its temporary name while the summary is written.
    TReplacementFile chartReplacement;
    std::string chartWhy;
    std::string chartTemporary;
    std::future<std::string> chartDrawn; // why it could not be written; "" when it was
    if (chart) {
        chartTemporary = chartReplacement.Stage(target.chartPath, chartWhy);
        // The thread computes in this one's floating-point environment, which a new thread
        // need not start with (the x87 precision on 32-bit Windows), so that the chart is the
        // same to the byte.
        std::fenv_t environment{};
        std::fegetenv(&environment);
        const TStopSignalsHeld signalsHeld;
        if (!chartTemporary.empty())
            chartDrawn = std::async(std::launch::async | std::launch::deferred,
                                    [this, &chartTemporary, environment] {
                                        std::fesetenv(&environment);
                                        return DrawChart(chartTemporary);
                                    });
    }
    std::ofstream out(OpeningPath(temporary), WrittenInBinary(target.format)
                                                  ? std::ios::out | std::ios::binary
                                                  : std::ios::out);
    ClearSystemError();
    const bool written = out.is_open() && WriteSummary(out);
    out.close();
    if (!written || out.fail())
        return Fail("cannot be written: " + ReasonText(LastSystemError()) + kNothingWritten);
    if (!replacement.Commit(why))
        return Fail("cannot be put in its place: " + why + kNothingWritten);
    if (!chart)
        return true;
    if (chartTemporary.empty())
        return FailChart("cannot be written: " + chartWhy + "; no chart was written");
    if (const std::string failed = chartDrawn.get(); !failed.empty())
        return FailChart("cannot be written: " + failed + "; no chart was written");
    if (!chartReplacement.Commit(chartWhy))
        return FailChart("cannot be put in its place: " + chartWhy + "; no chart was written");
    return true;
}

// Most values lie within the warning limits, which the passes over the runs pass over: those
// are told apart without a division.
double TSummary::SdsFor(std::size_t series, double value) const {
    return SurelyWithinWarning(limits[series], value) ? 0 : SdsFrom(limits[series], value);
}

// The runs outside the limits, at most kChartOutside of them: those farthest from their mean.
std::vector<OutsideLimits> TSummary::FarthestOutside() {
    const auto nearer = [](const OutsideLimits& a, const OutsideLimits& b) {
        return std::abs(a.sds) > std::abs(b.sds);
    };
    std::vector<OutsideLimits> outside; // a heap whose top is the nearest kept
    // Reserved whole, so that it never moves as it grows: only the part it fills takes memory.
    outside.reserve(kChartOutside);
    ForEachRun([&](std::int64_t index, const PeakNumbers& values) {
        for (std::size_t series = 0; series < kSeriesCount; ++series) {
            if (!limits[series].known || std::isnan(values[series]))
                continue;
            const OutsideLimits run{index, series, values[series], SdsFor(series, values[series])};
            if (!OutsideAction(run.sds) ||
                (outside.size() == kChartOutside && !nearer(run, outside.front())))
                continue;
            if (outside.size() == kChartOutside) {
                std::pop_heap(outside.begin(), outside.end(), nearer);
                outside.pop_back();
            }
            outside.push_back(run);
            std::push_heap(outside.begin(), outside.end(), nearer);
        }
    });
    return outside;
}

// Draws the chart of the runs added, with the summary's limits, into the file temporary; the
// system's reason when it could not, "" when it did.
std::string TSummary::DrawChart(const std::string& temporary) {
    const std::vector<OutsideLimits> outside = FarthestOutside();
    std::ofstream out(OpeningPath(temporary), std::ios::out | std::ios::binary);
    ClearSystemError();
    const bool written = out.is_open() && chart->Write(out, target.chartTitle, limits, outside);
    out.close();
    if (!written || out.fail())
        return ReasonText(LastSystemError());
    return "";
}

bool TSummary::WriteSummary(std::ostream& out) {
    out << SummaryHead(target.format, rangeStart, rangeEnd, target.limitsPath);
    return WriteSeriesRows(out) && WriteOutside(out) && WritePairs(out) && out.good();
}

bool TSummary::VisitSeriesRows(const SeriesVisit& visit) {
    std::array<std::int64_t, kSeriesCount> outside{};
    const bool read = ForEachRun([&](std::int64_t, const PeakNumbers& values) {
        for (std::size_t series = 0; series < kSeriesCount; ++series)
            if (limits[series].known && !std::isnan(values[series]) &&
                OutsideAction(SdsFor(series, values[series])))
                ++outside[series];
    });
    for (std::size_t series = 0; series < kSeriesCount && read; ++series)
        visit(series, {figures[series], limits[series], outside[series]});
    return read;
}

bool TSummary::VisitOutside(const OutsideVisit& visit) {
    return ForEachRun([&](std::int64_t index, const PeakNumbers& values) {
        for (std::size_t series = 0; series < kSeriesCount; ++series) {
            if (!limits[series].known || std::isnan(values[series]))
                continue;
            const double sds = SdsFor(series, values[series]);
            if (OutsideAction(sds))
                visit({index, series, values[series], sds});
        }
    });
}

// Each pair of runs that follow each other among the runs that have the series' value, both
// beyond the same warning limit.
bool TSummary::VisitPairs(const PairVisit& visit) {
    std::array<std::optional<OutsideLimits>, kSeriesCount> last;
    return ForEachRun([&](std::int64_t index, const PeakNumbers& values) {
        for (std::size_t series = 0; series < kSeriesCount; ++series) {
            if (!limits[series].known || std::isnan(values[series]))
                continue;
            const OutsideLimits run{index, series, values[series], SdsFor(series, values[series])};
            const std::optional<OutsideLimits>& before = last[series];
            if (before && BeyondWarning(before->sds) && BeyondWarning(run.sds) &&
                (before->sds > 0) == (run.sds > 0))
                visit(*before, run);
            last[series] = run;
        }
    });
}

bool TSummary::WriteSeriesRows(std::ostream& out) {
    return VisitSeriesRows([&](std::size_t series, const SeriesRow& row) {
        out << SummaryRow(target.format, series, row);
    });
}

bool TSummary::WriteOutside(std::ostream& out) {
    out << OutsideHead(target.format);
    bool any = false;
    const bool read = VisitOutside([&](const OutsideLimits& run) {
        out << OutsideRow(target.format, run);
        any = true;
    });
    if (!any)
        out << EmptySection(target.format);
    return read;
}

bool TSummary::WritePairs(std::ostream& out) {
    out << PairsHead(target.format);
    bool any = false;
    const bool read = VisitPairs([&](const OutsideLimits& first, const OutsideLimits& second) {
        out << PairRow(target.format, first, second);
        any = true;
    });
    if (!any)
        out << EmptySection(target.format);
    return read;
}

#pragma once

// The figures a benchmark program reports to bench/run, one line each:
//
//   KZM-FIGURE name=<figure> value=<v> floor=<f> [paired=<r>] unit=<u> goal_ratio=<g> [ceiling=<c>]
//
// value and floor are measured in the same run and given in the same unit;
// the goal holds when value / floor (or the paired ratio, when given) <=
// goal_ratio and, if a ceiling is given, value <= ceiling. A figure with
// reference=1 has no goal and is shown for comparison. A figure that could not be measured is printed with
// value=none, so the report shows it instead of dropping it. bench/run
// describes the format in full.
//
// FigureReporter keeps Google Benchmark's console output and remembers every
// run, so main can print the figures after all benchmarks have run:
//
//   kzm::bench::FigureReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   reporter.timeAgainstFloor("area.what", "BM_What", "BM_WhatFloor", 3.0);

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kzm::bench {

namespace detail {
inline void printFigureLine(const std::string &name, double value, double floor, std::optional<double> paired,
                            const std::string &unit, double goalRatio, double ceiling)
{
    std::string line = "KZM-FIGURE name=" + name;
    char number[64];
    const auto field = [&](const char *key, double v) {
        if (std::isfinite(v))
            std::snprintf(number, sizeof number, " %s=%.6g", key, v);
        else
            std::snprintf(number, sizeof number, " %s=none", key);
        line += number;
    };
    field("value", value);
    field("floor", floor);
    if (paired)
        field("paired", *paired);
    line += " unit=" + unit;
    if (goalRatio > 0)
        field("goal_ratio", goalRatio);
    if (ceiling > 0)
        field("ceiling", ceiling);
    if (goalRatio <= 0 && ceiling <= 0)
        line += " reference=1";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
} // namespace detail

// A figure against its floor. With neither a goal ratio nor a ceiling it is
// shown for reference and holds no goal.
inline void printFigure(const std::string &name, double value, double floor, const std::string &unit,
                        double goalRatio, double ceiling = 0)
{
    detail::printFigureLine(name, value, floor, std::nullopt, unit, goalRatio, ceiling);
}

// A figure whose ratio is paired: the median of per-round ratios of the value
// against the floor measured beside it in the same round, which the goal is
// held against (value and floor are each one's median, for the table).
inline void printPairedFigure(const std::string &name, double value, double floor, double pairedRatio,
                              const std::string &unit, double goalRatio)
{
    detail::printFigureLine(name, value, floor, pairedRatio, unit, goalRatio, 0);
}

class FigureReporter final : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double seconds = 0; // real (or manual) time per iteration
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        std::map<std::string, double> counters;
        bool fromMedian = false;
    };

    // With repetitions the median stands for the run; otherwise the one iteration run.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            Result &r = m_results[run.run_name.str()];
            if (r.fromMedian && !median)
                continue;
            r.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            r.unit = run.time_unit;
            r.fromMedian = median;
            r.counters.clear();
            for (const auto &[key, counter] : run.counters)
                r.counters[key] = counter.value;
        }
    }

    const Result *find(const std::string &run) const
    {
        const auto it = m_results.find(run);
        return it == m_results.end() ? nullptr : &it->second;
    }

    // The time of one run against the time of its floor run, in the first run's unit.
    void timeAgainstFloor(const std::string &figure, const std::string &run, const std::string &floorRun,
                          double goalRatio, double ceiling = 0) const
    {
        const Result *value = find(run);
        const Result *floor = find(floorRun);
        const benchmark::TimeUnit unit = value ? value->unit : floor ? floor->unit : benchmark::kNanosecond;
        const double scale = benchmark::GetTimeUnitMultiplier(unit);
        printFigure(figure, value ? value->seconds * scale : NAN, floor ? floor->seconds * scale : NAN,
                    benchmark::GetTimeUnitString(unit), goalRatio, ceiling);
    }

    // Two counters of one run that the benchmark set in the same unit.
    void counterAgainstFloor(const std::string &figure, const std::string &run, const std::string &counter,
                             const std::string &floorCounter, const std::string &unit, double goalRatio,
                             double ceiling = 0) const
    {
        printFigure(figure, counterOf(run, counter), counterOf(run, floorCounter), unit, goalRatio, ceiling);
    }

private:
    double counterOf(const std::string &run, const std::string &counter) const
    {
        const Result *r = find(run);
        if (!r)
            return NAN;
        const auto it = r->counters.find(counter);
        return it == r->counters.end() ? NAN : it->second;
    }

    std::map<std::string, Result> m_results;
};

} // namespace kzm::bench

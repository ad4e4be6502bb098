#pragma once

// The main of a benchmark executable: runs the benchmarks as Google Benchmark does, then
// ends the output with one line per comparison, "ratio <name> <ours/baseline>", from the
// real time per iteration of the two benchmarks measured in this same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string name;  // printed after "ratio"
    std::string ours;  // benchmark function names, as registered
    std::string baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // No colours: their escapes would stand before the first "ratio" line.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                timePerIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> timePerIteration;
};

// A comparison whose two sides did not both run (filtered out, failed) prints no line.
inline int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const Comparison& c : comparisons) {
        const auto ours = reporter.timePerIteration.find(c.ours);
        const auto base = reporter.timePerIteration.find(c.baseline);
        if (ours == reporter.timePerIteration.end() || base == reporter.timePerIteration.end() ||
            base->second <= 0)
            continue;
        std::printf("ratio %s %.3f\n", c.name.c_str(), ours->second / base->second);
    }
    return 0;
}

}  // namespace bench

#pragma once

// Paired runs for benchmarks whose two sides load the same large table: each iteration times
// the baseline and ours right beside each other, in alternating order, so a busy moment of a
// shared machine weighs on both halves of a pair; the ratio is the median of the pairs'.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct PairedTimes {
    std::vector<double> baseline;  // seconds, one per pair
    std::vector<double> ours;
};

// One pair per iteration of the state; the counters get the medians in milliseconds.
inline void RunPairs(benchmark::State& state, PairedTimes& times, const std::function<void()>& baseline,
                     const std::function<void()>& ours, const std::string& baselineCounter,
                     const std::string& oursCounter)
{
    QElapsedTimer t;
    long pair = 0;
    for (auto _ : state) {
        double base = 0, mine = 0;
        for (int half = 0; half < 2; ++half) {
            const bool oursNow = (half == 0) == (pair % 2 == 0);
            t.start();
            (oursNow ? ours : baseline)();
            (oursNow ? mine : base) = double(t.nsecsElapsed()) / 1e9;
        }
        ++pair;
        times.baseline.push_back(base);
        times.ours.push_back(mine);
        state.SetIterationTime(base + mine);
    }
    state.counters[baselineCounter] = Median(times.baseline) * 1000;
    state.counters[oursCounter] = Median(times.ours) * 1000;
}

// "ratio <name> <median of ours/baseline>"; nothing when no pair ran.
inline void PrintPairRatio(const char* name, const PairedTimes& times)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < times.baseline.size() && i < times.ours.size(); ++i)
        if (times.baseline[i] > 0)
            ratios.push_back(times.ours[i] / times.baseline[i]);
    if (!ratios.empty())
        std::printf("ratio %s %.2f\n", name, Median(ratios));
}

}  // namespace bench

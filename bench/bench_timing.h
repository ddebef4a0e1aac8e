// Shared by the benchmarks: timing of repeated work and the ratio lines they print. Each
// benchmark measures our operation and its plain baseline in the same run; on a busy machine
// the best of several runs is the one least disturbed by other work.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

namespace vp::bench {

// The shortest of `runs` runs of work, in seconds.
template <typename Work>
double BestSeconds(int runs, Work work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` runs of work, in seconds: for file work, where one slow disk flush
// should not decide the figure and one lucky cache hit should not either.
template <typename Work>
double MedianSeconds(int runs, Work work) {
    std::vector<double> took;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        took.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(took);
}

// Random bytes from a fixed seed, so every run encrypts the same data.
class SeededBytes {
  public:
    explicit SeededBytes(unsigned seed) : engine_(seed) {}
    void Fill(std::span<uint8_t> buffer) {
        for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(engine_());
    }

  private:
    std::mt19937 engine_;
};

// One result line: our time, the baseline's, the ratio and the goal it is held to (goal <= 0
// for none). Returns whether the goal is met.
inline bool PrintRatio(const char* what, double ours, const char* baseline, double plain,
                       double goal, const char* unit = "ms") {
    const double ratio = plain > 0 ? ours / plain : 0.0;
    const bool met = goal <= 0 || ratio <= goal;
    std::printf("%-36s %9.2f %s   %-34s %9.2f %s   ratio %5.2f", what, ours, unit, baseline, plain,
                unit, ratio);
    if (goal > 0) std::printf("  (goal <= %.1f: %s)", goal, met ? "met" : "NOT met");
    std::printf("\n");
    return met;
}

}  // namespace vp::bench

// What a run tells on standard error beside its answers: a progress line
// while a long run goes on at a terminal, and with --stats a summary.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace zifra {

class run_report {
public:
    static constexpr int TIME_BINS = 1700;  // a nanosecond to past a day

    // show_progress: standard error is a terminal; total: puzzles expected,
    // 0 when unknown.
    run_report(bool show_progress, long long total);

    // One puzzle answered, with its verdict and the time its work took.
    // verdict is one of the commands' fixed texts, which live as long as the
    // run.
    void answered(const char* verdict, double seconds);
    // Erases the progress line, if one is shown.
    void finish();
    // "12 puzzles: 10 unique, 2 multiple; a puzzle took 0.12 ms median,
    // 3.40 ms at most; 0.05 s in all"
    std::string summary() const;
    long long answered_count() const { return answered_; }

private:
    void show();

    bool show_progress_;
    long long total_;
    long long answered_ = 0;
    std::map<std::string, long long> verdicts_;
    // The verdict met last and its tally: most runs give one verdict
    // after another, and a lookup a puzzle would cost more than its count.
    const char* last_verdict_ = nullptr;
    long long* last_tally_ = nullptr;
    // The times in bins that grow by 2% each from a nanosecond, so that the
    // median is told within 2% in a fixed room however many puzzles come.
    std::vector<long long> time_bins_ = std::vector<long long>(TIME_BINS);
    double longest_ = 0;
    std::chrono::steady_clock::time_point started_, shown_;
    bool line_shown_ = false;
};

}  // namespace zifra

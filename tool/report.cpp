#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zifra {

namespace {

// A run this short shows no progress line; after it, the line changes at
// most this often.
constexpr auto QUIET = std::chrono::milliseconds(1000);
constexpr auto REFRESH = std::chrono::milliseconds(200);

// Picks the unit by size, so 0.00012 gives "120.0 us" and 0.0034 gives "3.40 ms".
std::string duration_text(double seconds) {
    char text[32];
    if (seconds < 1e-3) std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

constexpr double SHORTEST_BIN = 1e-9;  // seconds
constexpr double BIN_GROWTH = 1.02;

int bin_of(double seconds) {
    if (!(seconds > SHORTEST_BIN)) return 0;
    double k = std::log(seconds / SHORTEST_BIN) / std::log(BIN_GROWTH);
    return static_cast<int>(std::min(k, static_cast<double>(run_report::TIME_BINS - 1)));
}

// The middle of a bin, geometrically.
double bin_time(int bin) { return SHORTEST_BIN * std::pow(BIN_GROWTH, bin + 0.5); }

}  // namespace

run_report::run_report(bool show_progress, long long total)
    : show_progress_(show_progress), total_(total), started_(std::chrono::steady_clock::now()), shown_(started_) {}

void run_report::answered(const char* verdict, double seconds) {
    ++answered_;
    if (verdict != last_verdict_) {
        last_verdict_ = verdict;
        last_tally_ = &verdicts_[verdict];
    }
    ++*last_tally_;
    ++time_bins_[static_cast<std::size_t>(bin_of(seconds))];
    longest_ = std::max(longest_, seconds);
    if (show_progress_) show();
}

void run_report::show() {
    auto now = std::chrono::steady_clock::now();
    // shown_ starts equal to started_, so QUIET alone delays the first drawing. Past this line at
    // least a second has gone by, which keeps the rate below from dividing by zero.
    if (now - started_ < QUIET || now - shown_ < REFRESH) return;
    shown_ = now;
    double elapsed = std::chrono::duration<double>(now - started_).count();
    if (total_ > 0) {
        constexpr int WIDTH = 30;
        int filled = static_cast<int>(WIDTH * answered_ / total_);
        std::fprintf(stderr, "\r[%s%s] %lld/%lld puzzles, %.0f s ", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(WIDTH - filled), '-').c_str(), answered_, total_, elapsed);
    } else {
        std::fprintf(stderr, "\r%lld puzzles, %.0f s, %.0f a second ", answered_, elapsed,
                     static_cast<double>(answered_) / elapsed);
    }
    line_shown_ = true;
}

void run_report::finish() {
    if (line_shown_) std::fputs("\r\x1b[K", stderr);
    line_shown_ = false;
}

std::string run_report::summary() const {
    std::string text = std::to_string(answered_) + (answered_ == 1 ? " puzzle" : " puzzles");
    const char* separator = ": ";
    for (const auto& [verdict, count] : verdicts_) {
        text += separator + std::to_string(count) + " " + verdict;
        separator = ", ";
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (answered_ > 0) {
        // The bin of the middle puzzle (the upper one of two), its time
        // bounded by the longest, which is kept exactly.
        long long below = 0;
        int bin = 0;
        while (below + time_bins_[static_cast<std::size_t>(bin)] <= answered_ / 2) below += time_bins_[static_cast<std::size_t>(bin++)];
        double median = std::min(bin_time(bin), longest_);
        text += "; a puzzle took " + duration_text(median) + " median, " + duration_text(longest_) + " at most";
    }
    return text + "; " + duration_text(total) + " in all\n";
}

}  // namespace zifra

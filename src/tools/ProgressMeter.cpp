/*
 * Shows the progress of a counted run on stderr, as a bar on a terminal or as plain lines
 * elsewhere. Update stores the count and leaves it to Draw to skip calls that come too soon. Print
 * takes the bar away before writing to stdout and then puts it back, and Finish writes the closing
 * line once.
 */
#include "tools/ProgressMeter.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tools {

ProgressMeter::ProgressMeter(std::string label, long total, std::string unit)
    : label_(std::move(label)),
      unit_(std::move(unit)),
      total_(total),
      start_(Clock::now()),
      last_(start_) {
    const char* mode = std::getenv("PINFALL_PROGRESS");
    enabled_ = !(mode && std::string_view(mode) == "off");
    bar_ = isatty(fileno(stderr)) == 1;
    if (const char* seconds = std::getenv("PINFALL_PROGRESS_SECONDS")) {
        char* end = nullptr;
        const double value = std::strtod(seconds, &end);
        // Text without a leading number, zero and negative values leave the default interval in
        // place.
        if (end != seconds && value > 0) interval_ = value;
    }
}

ProgressMeter::~ProgressMeter() { Finish(); }

namespace {
// A rate as people read it: "37058" but "0.8".
std::string Rate(double rate) {
    return rate < 10 ? fmt::format("{:.1f}", rate) : fmt::format("{:.0f}", rate);
}
}  // namespace

double ProgressMeter::Elapsed() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

std::string ProgressMeter::Duration(double seconds) {
    // Rounded before the split, so 59.6 s reads "1:00". A negative time, from a count beyond the
    // total, reads "0 s".
    const long s = std::lround(std::max(0.0, seconds));
    if (s < 60) return fmt::format("{} s", s);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

void ProgressMeter::Update(long done) {
    done_ = done;
    if (enabled_ && !finished_) Draw(false);
}

void ProgressMeter::Draw(bool force) {
    const auto now = Clock::now();
    const double since = std::chrono::duration<double>(now - last_).count();
    // `last_` starts at construction, so the first output also waits a full interval.
    if (!force && since < (bar_ ? 0.1 : interval_)) return;
    last_ = now;
    const double elapsed = Elapsed();
    const double rate = elapsed > 0 ? static_cast<double>(done_) / elapsed : 0;
    const double share =
        total_ > 0 ? std::clamp(static_cast<double>(done_) / static_cast<double>(total_), 0.0, 1.0)
                   : 0;
    std::string left;
    // Uses the average rate since the start: 200 of 1000 done in 10 s is 20 per second, which
    // leaves 40 s. Before the first unit there is no rate and no estimate.
    if (total_ > 0 && rate > 0)
        left = fmt::format(", {} left", Duration(static_cast<double>(total_ - done_) / rate));
    const std::string count = total_ > 0 ? fmt::format("{}/{} {}", done_, total_, unit_)
                                         : fmt::format("{} {}", done_, unit_);
    if (bar_) {
        constexpr int kWidth = 30;
        // `share` is clamped to 0..1, so `filled` stays within 0..30 and the count of dashes
        // cannot go negative.
        const int filled = static_cast<int>(share * kWidth);
        // The leading codes return to the line's start and erase it, so a shorter text leaves no
        // tail of the old one.
        std::fprintf(stderr, "\r\033[K%s [%s%s] %3.0f%% %s, %s %s/s%s", label_.c_str(),
                     std::string(filled, '#').c_str(), std::string(kWidth - filled, '-').c_str(),
                     share * 100, count.c_str(), Rate(rate).c_str(), unit_.c_str(), left.c_str());
        shown_ = true;
    } else {
        std::fprintf(stderr, "%s: %s (%.0f%%), %s %s/s%s\n", label_.c_str(), count.c_str(),
                     share * 100, Rate(rate).c_str(), unit_.c_str(), left.c_str());
    }
    std::fflush(stderr);
}

void ProgressMeter::Clear() {
    // Only the bar sets `shown_`, so piped output gets no escape codes.
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

void ProgressMeter::Print(const std::string& line) {
    Clear();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // Forced, because the time limit in Draw could otherwise leave the bar missing after the line.
    if (enabled_ && !finished_ && bar_) Draw(true);
}

void ProgressMeter::Finish() {
    if (finished_) return;
    // Set first, so the destructor's call after an explicit Finish prints nothing.
    finished_ = true;
    if (!enabled_) return;
    Clear();
    const double elapsed = Elapsed();
    std::fprintf(stderr, "%s: %ld %s in %.1f s (%s %s/s)\n", label_.c_str(), done_, unit_.c_str(),
                 elapsed, Rate(elapsed > 0 ? static_cast<double>(done_) / elapsed : 0.0).c_str(),
                 unit_.c_str());
    std::fflush(stderr);
}

}  // namespace tools

#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace tools {

/// Progress of a long run (autoplay, recording, the replay check) on stderr. On a terminal: one
/// bar redrawn in place with the rate and the time left. Otherwise (a pipe, a log file): a plain
/// line every few seconds, so that a watching script or CI log sees the run is alive.
/// PINFALL_PROGRESS_SECONDS sets that interval (default 5); PINFALL_PROGRESS=off silences both.
class ProgressMeter {
public:
    /// `unit` names what is counted ("drops"); `total` 0 when unknown.
    ProgressMeter(std::string label, long total, std::string unit);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    /// `done` units so far; cheap enough to call for every unit.
    void Update(long done);
    /// A report line for stdout, printed and flushed at once (into a pipe too), with the bar
    /// moved out of its way.
    void Print(const std::string& line);
    /// The closing line: how many, how long, how fast. Called by the destructor if not before.
    void Finish();

    /// "1:05" for 65 s; "5 s" below a minute.
    static std::string Duration(double seconds);

private:
    using Clock = std::chrono::steady_clock;
    void Draw(bool force);
    void Clear();
    double Elapsed() const;

    std::string label_, unit_;
    long total_ = 0, done_ = 0;
    bool bar_ = false;  // a terminal: redraw in place
    bool enabled_ = true;
    bool shown_ = false;  // the bar is on the screen
    bool finished_ = false;
    double interval_ = 5;  // seconds between lines when not a terminal
    Clock::time_point start_, last_;
};

}  // namespace tools

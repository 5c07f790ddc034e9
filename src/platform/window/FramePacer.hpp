#pragma once

#include <chrono>

namespace engine {

/// Holds the loop to a steady frame rate where vsync does not: sleeps until about a
/// millisecond before the frame is due (sleeps overshoot), then spins to the deadline.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60);
    /// A rate of 0 or less means "do not wait".
    void SetTargetRate(double framesPerSecond);
    double TargetRate() const { return rate_; }
    /// Waits until the next frame is due. A loop that fell more than a frame behind starts
    /// counting afresh instead of rushing to catch up.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    double rate_ = 60;
    Clock::duration period_{};
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine

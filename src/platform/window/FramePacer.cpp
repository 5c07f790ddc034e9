/*
 * Paces the loop against a running deadline, next_, which moves on by one period per Wait, so
 * small delays in one frame do not add up.
 */
#include "platform/window/FramePacer.hpp"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond) { SetTargetRate(framesPerSecond); }

void FramePacer::SetTargetRate(double framesPerSecond) {
    rate_ = framesPerSecond;
    period_ = rate_ > 0 ? std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(1.0 / rate_))
                        : Clock::duration::zero();
    // The old deadline belongs to the old rate, so the next Wait sets a new one.
    started_ = false;
}

void FramePacer::Wait() {
    if (rate_ <= 0) return;
    const auto now = Clock::now();
    if (!started_ || now > next_ + period_) {
        started_ = true;
        next_ = now + period_;
    }
    constexpr auto kSpinMargin = std::chrono::milliseconds(1);
    if (next_ - Clock::now() > kSpinMargin) std::this_thread::sleep_until(next_ - kSpinMargin);
    while (Clock::now() < next_) {
    }
    // Counted from the deadline, not from now: at 50 frames a second, a wake-up 1 ms late leaves
    // 19 ms for the next frame.
    next_ += period_;
}

}  // namespace engine

/*
 * Simulates an ad with a timer: Present starts it, then Tick announces the impression, adds game
 * time and delivers the answer once the set seconds are reached.
 */
#include "platform/kit/HeadlessAdService.hpp"

namespace engine {

void HeadlessAdService::Initialize(bool debug) {
    AdService::Initialize(debug);
    answer = fails_ ? RewardedResult::Failed : RewardedResult::Finished;
    seconds = seconds_;
    available = available_;
}

void HeadlessAdService::Present(const AdRequest&) {
    ++shown;
    waited_ = 0.0f;
    announced_ = false;
}

void HeadlessAdService::Tick(float gameDelta, float) {
    if (!waited_) return;
    if (!announced_ && answer != RewardedResult::Failed) {
        announced_ = true;
        AnnounceImpression();
    }
    *waited_ += gameDelta;
    if (*waited_ + 1e-6f < seconds) return;
    // Cleared before Deliver, so if that leads to another Present, the new ad's timer is not
    // wiped.
    waited_.reset();
    Deliver(answer);
}

}  // namespace engine

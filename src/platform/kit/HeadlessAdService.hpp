#pragma once

#include <optional>

#include "platform/kit/AdService.hpp"

namespace engine {

/// The ad service without a window (autoplay, tools, tests): a shown ad answers after
/// `seconds` of game time with `answer` (Finished unless tuning makes ads fail), and announces
/// its impression on the first frame. Tests may set the fields after Initialize.
class HeadlessAdService : public AdService {
public:
    void Initialize(bool debug) override;
    void Tick(float gameDelta, float realDelta) override;

    /// What every shown ad answers.
    RewardedResult answer = RewardedResult::Finished;
    /// Game seconds until a shown ad answers.
    float seconds = 5;
    /// Whether an ad can be shown (when none is on screen).
    bool available = true;
    /// Ads shown so far (tests).
    int shown = 0;

protected:
    bool Available() const override { return available; }
    void Present(const AdRequest& request) override;
    void Dropped() override { waited_.reset(); }

private:
    std::optional<float> waited_;  // game seconds the ad on screen has run; empty: none
    bool announced_ = false;
};

}  // namespace engine

#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/kit/AdService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

/// The house ad: a card over the game that says what the ad pays for and counts down in real
/// seconds (the game behind it keeps running). Watched to the end it reports Finished; closed
/// early (its close control, or Escape through the ModalLayer on its root) Skipped. Its texts
/// and looks are scene data.
class HouseAdCard : public ComponentBase<HouseAdCard> {
public:
    Text* reward = nullptr;     // what the ad pays for
    Text* countdown = nullptr;  // whole seconds left
    Image* clock = nullptr;     // drains with the countdown
    Button* closeButton = nullptr;
    /// What the player gets, by the ad's item id ("golden_ball" -> "Golden Ball").
    std::map<std::string, std::string> rewardNames;
    std::string rewardPrefix = "Reward: ";
    /// Fills the reward line's blanks for this request ("Unlock {count} slots"); none: as is.
    std::function<std::string(const std::string& itemId, const std::string& line)> fillReward;

    /// Shows the card for `seconds` real seconds. `shown` runs on the first frame it is on
    /// screen, `done` once with the result when it goes.
    void Show(const AdRequest& request, float seconds, std::function<void()> shown,
              std::function<void(RewardedResult)> done);
    /// The player closes the card before the end: Skipped.
    void Close();
    float Remaining() const { return remaining_; }

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void End(RewardedResult result);
    void Draw();

    float seconds_ = 0, remaining_ = 0;
    std::function<void()> shown_;
    std::function<void(RewardedResult)> done_;
};

}  // namespace engine

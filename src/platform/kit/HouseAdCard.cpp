/*
 * Runs one house ad as a countdown: Show stores the callbacks and activates the object, Update
 * reports the first frame and then counts down, and End hides the card and reports the result. A
 * set done_ marks an ad in progress, so the first end wins and a second one does nothing.
 */
#include "platform/kit/HouseAdCard.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Scene.hpp"

namespace engine {

void HouseAdCard::Show(const AdRequest& request, float seconds, std::function<void()> shown,
                       std::function<void(RewardedResult)> done) {
    seconds_ = std::max(0.0f, seconds);
    remaining_ = seconds_;
    shown_ = std::move(shown);
    done_ = std::move(done);
    if (reward) {
        const auto it = rewardNames.find(request.itemId);
        const std::string line =
            rewardPrefix + (it != rewardNames.end() ? it->second : request.itemId);
        reward->text = fillReward ? fillReward(request.itemId, line) : line;
    }
    Draw();
    gameObject().SetActive(true);
}

void HouseAdCard::Close() { End(RewardedResult::Skipped); }

void HouseAdCard::Update() {
    if (!done_) return;
    if (shown_) {
        // Moved out before the call, so it runs once even if the callback shows or closes the
        // card.
        auto shown = std::move(shown_);
        shown_ = nullptr;
        shown();
        return;  // the first frame on screen counts no time: the ad has only just appeared
    }
    // Real seconds: the ad runs on the player's clock, whatever the game's time does.
    remaining_ -= scene().Clock().unscaledDeltaTime;
    if (remaining_ <= 0) {
        remaining_ = 0;
        End(RewardedResult::Finished);
        return;
    }
    Draw();
}

void HouseAdCard::Draw() {
    // Rounds up: 4.2 seconds left reads 5, and the last fraction of a second still reads 1.
    if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    if (clock) clock->fillAmount = seconds_ > 0 ? remaining_ / seconds_ : 0;
}

void HouseAdCard::End(RewardedResult result) {
    if (!done_) return;
    // The callbacks are cleared and the card hidden before done runs, so a new ad shown from
    // inside it is not undone here.
    auto done = std::move(done_);
    done_ = nullptr;
    shown_ = nullptr;
    gameObject().SetActive(false);
    done(result);
}

void HouseAdCard::RemapReferences(const CloneMap& map) {
    RemapRef(reward, map);
    RemapRef(countdown, map);
    RemapRef(clock, map);
    RemapRef(closeButton, map);
}

}  // namespace engine

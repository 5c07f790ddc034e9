#include "platform/kit/HouseAdService.hpp"

#include "platform/kit/AdServiceHost.hpp"
#include "platform/kit/HouseAdCard.hpp"

namespace engine {

bool HouseAdService::Available() const { return available_ && host_ && host_->card; }

void HouseAdService::Present(const AdRequest& request) {
    if (fails_) {
        failing_ = true;  // answered on the next frame, like a network that gives up
        return;
    }
    host_->card->Show(
        request, seconds_, [this] { AnnounceImpression(); },
        [this](RewardedResult result) { Deliver(result); });
}

void HouseAdService::Tick(float, float) {
    if (!failing_) return;
    failing_ = false;
    Deliver(RewardedResult::Failed);
}

}  // namespace engine

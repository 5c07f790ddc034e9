#include "ads/AdsEnabledObject.hpp"

#include "platform/kit/RemoteTuning.hpp"

void AdsEnabledObject::Start() {
    gameObject().SetActive(engine::RemoteTuning::GetBool("game_ads_activation", false));
}

#include "ads/AdsEnabledObject.hpp"

#include "platform/RemoteTuning.hpp"

void AdsEnabledObject::Start() {
    gameObject().SetActive(engine::RemoteTuning::GetBool("game_ads_activation", false));
}

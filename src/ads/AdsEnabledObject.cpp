/*
 * Sets the object's active state from a tuning switch, falling back to the key's default.
 */
#include "ads/AdsEnabledObject.hpp"

#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/TuningKeys.hpp"

void AdsEnabledObject::Start() {
    gameObject().SetActive(engine::RemoteTuning::GetBool(
        engine::tuning::kAdsActivation.name, engine::tuning::kAdsActivation.BoolDefault()));
}

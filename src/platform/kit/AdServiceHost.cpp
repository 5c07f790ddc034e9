/*
 * Ties a scene object's lifetime to the current ad service: attached on Awake, it passes on both
 * game and unscaled frame time until OnDestroy detaches it.
 */
#include "platform/kit/AdServiceHost.hpp"

#include "platform/Scene.hpp"
#include "platform/kit/AdService.hpp"
#include "platform/kit/HouseAdCard.hpp"

namespace engine {

void AdServiceHost::Awake() { AdService::Current().Attach(this); }

void AdServiceHost::Update() {
    const GameClock& clock = scene().Clock();
    AdService::Current().Tick(clock.deltaTime, clock.unscaledDeltaTime);
}

void AdServiceHost::OnDestroy() { AdService::Current().Detach(this); }

void AdServiceHost::RemapReferences(const CloneMap& map) { RemapRef(card, map); }

}  // namespace engine

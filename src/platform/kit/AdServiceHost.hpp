#pragma once

#include "platform/GameObject.hpp"

namespace engine {

class HouseAdCard;

/// The scene's side of the ad service: ticks it every frame (results and impressions arrive on
/// the main thread, between frames) and lends it the house-ad card. On an object that stays
/// active; the scene ending drops an ad still on screen.
class AdServiceHost : public ComponentBase<AdServiceHost> {
public:
    HouseAdCard* card = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace engine

#pragma once

#include "platform/GameObject.hpp"

/// Hides its object unless ads are switched on by tuning ("game_ads_activation"); decided
/// once, on the first frame the object is active.
class AdsEnabledObject : public engine::ComponentBase<AdsEnabledObject> {
public:
    void Start() override;
};

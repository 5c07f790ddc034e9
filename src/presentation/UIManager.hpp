#pragma once

#include "ads/BoostCountdownView.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "foundation/Singleton.hpp"

/// Holds the popups and views that game code has to reach.
class UIManager : public Misc::Singleton<UIManager> {
public:
    GemsOfferedPopUp* gemsOffered = nullptr;
    NoRiskZoneView* noRiskZoneView = nullptr;
    JackPotView* jackPotView = nullptr;
};

#pragma once

#include "foundation/Singleton.hpp"

class GemsOfferedPopUp;
class NoRiskZoneView;
class JackPotView;
class MultiplyGatesView;

/// Holds the popups and views that game code has to reach.
class UIManager : public Misc::Singleton<UIManager> {
public:
    GemsOfferedPopUp* gemsOffered = nullptr;
    NoRiskZoneView* noRiskZoneView = nullptr;
    JackPotView* jackPotView = nullptr;
    MultiplyGatesView* multiplyGatesView = nullptr;
};

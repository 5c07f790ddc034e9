#pragma once

#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"

namespace Misc {

/// Fits a screen panel to the device's safe area once, when it is created.
class SafeArea : public engine::ComponentBase<SafeArea> {
public:
    engine::RectTransform* rT = nullptr;
    engine::SafeRect safeArea;
    engine::Vec2 min;
    engine::Vec2 max;

    void Awake() override;
};

}  // namespace Misc

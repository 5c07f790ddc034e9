#pragma once

#include <vector>

#include "foundation/Singleton.hpp"
#include "platform/ui/Button.hpp"

class XSelectViewController;

/// Sits on the ball container: locks its buttons (and the slot-count buttons) when the first
/// ball comes into play and unlocks them when the last one has gone.
class ButtonDisableController : public Misc::Singleton<ButtonDisableController> {
public:
    std::vector<engine::Button*> buttonList;
    XSelectViewController* xSelectViewController = nullptr;
    bool zeroController = true;  // no ball in play

    void Update() override;
};

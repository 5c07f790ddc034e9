#pragma once

#include "platform/GameObject.hpp"

namespace engine {
class Button;
}

namespace app {

/// Staging for screenshots: presses REPLAY the first time a big-win banner offers it, as the
/// player would, so the replay of a real win is on screen.
class ReplayOnOffer : public engine::ComponentBase<ReplayOnOffer> {
public:
    engine::Button* replay = nullptr;
    void Update() override;
};

}  // namespace app

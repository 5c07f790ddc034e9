#include "app/FinishInFlight.hpp"

#include <fmt/format.h>

#include "core/Spawner.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/HoldToDrop.hpp"

namespace app {

int FinishBallsInFlight(engine::Scene& scene, const game::GameScene& game, float limitSeconds) {
    // Nothing may drop while the last balls land: not the button, AUTO or a held key.
    if (game.dropButton) game.dropButton->interactable = false;
    if (game.autoDrop) game.autoDrop->SetOn(false);
    if (game.holdToDrop) game.holdToDrop->held = nullptr;
    auto inPlay = [&] { return game.spawner ? game.spawner->BallsInPlay() : 0; };
    const int before = inPlay();
    if (before == 0) return 0;
    constexpr float kFrame = 1.0f / 60.0f;  // the game's own step, only not drawn or paced
    const double until = scene.Time() + limitSeconds;
    while (inPlay() > 0 && scene.Time() < until) scene.Frame(kFrame);
    scene.RunFrames(1);  // the frame that removes the last landed ball
    const int left = inPlay();
    engine::Log::Info(fmt::format(
        "Quitting: {} ball(s) in flight landed and were paid{}", before - left,
        left > 0 ? fmt::format("; {} still up after {:.0f} s keep their stakes for the next start",
                               left, limitSeconds)
                 : ""));
    return before - left;
}

}  // namespace app

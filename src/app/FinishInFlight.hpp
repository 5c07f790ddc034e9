#pragma once

#include "game/SceneBuilder.hpp"

namespace app {

/// A clean quit: no more drops, then the balls still falling land by the game's own physics,
/// fast-forwarded and not drawn, so each pays exactly what it would have paid (the wallet saves
/// on every landing). Balls still up after `limitSeconds` of game time keep their stakes, paid
/// at the next start. Returns the balls that landed.
int FinishBallsInFlight(engine::Scene& scene, const game::GameScene& game,
                        float limitSeconds = 60.0f);

}  // namespace app

#pragma once

#include "app/TableGuard.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Scene.hpp"

namespace app {

/// Keeps every drop of `game` refused (DROP, its keys and pad button, AUTO, holding DROP: all
/// go through the shop) while `check` is pending, and plays from the tables its verdict chose
/// once it is in: each frame the verdict is looked for on the main thread, so the scene is only
/// ever touched there. Does nothing when nothing is pending. `check` and `assets` (what the game
/// plays with) must outlive the scene.
void LockDropsUntilChecked(engine::Scene& scene, game::GameScene& game, StartTableCheck& check,
                           game::GameAssets& assets);

}  // namespace app

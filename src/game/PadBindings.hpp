#pragma once

#include "game/SceneBuilder.hpp"

namespace engine {
class GamepadInput;
class InputRouter;
}  // namespace engine

namespace game {

/// The gamepad's part of the game: A presses the focused button (DROP where the focus rests;
/// holding A on DROP keeps dropping), X switches AUTO, the shoulder buttons halve and double
/// the bet, Y replays the big win on the banner, the d-pad moves the focus ring, B closes the
/// top popup, Start opens (and closes) the settings. Nothing of the main screen answers under
/// an open popup. The ring and the pad's hints show from the pad's first press until the next
/// click or key of `keys` (which may be null).
void BindGamepad(engine::GamepadInput& pad, GameScene& game, engine::InputRouter* keys);

}  // namespace game

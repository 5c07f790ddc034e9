#include "app/SceneBuilderParts.hpp"

namespace app::scene_build {

// The main screen's the boost buttons and their countdowns, golden traps, multiplier lines, the jackpot; layout and looks from assets/ui/boosts.json.
void Builder::BuildBoosts() {}

}  // namespace app::scene_build

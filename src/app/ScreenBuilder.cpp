#include "app/SceneBuilderParts.hpp"

namespace app::scene_build {

// The main screen's the leaderboard, the rank-up popup, the settings screen and the privacy panel; layout and looks from assets/ui/screens.json.
void Builder::BuildScreens() {}

}  // namespace app::scene_build

#include "app/SceneBuilderParts.hpp"

namespace app::scene_build {

// The main screen's ads, the boost and row popups, the gem offer, ticket counters, revenue reporting; layout and looks from assets/ui/offers.json.
void Builder::BuildOffers() {}

}  // namespace app::scene_build

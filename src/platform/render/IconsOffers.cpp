#include "platform/render/IconSets.hpp"

namespace engine::icons {

// Glyphs of the offers (ad card, ticket, gem offer).
bool DrawOfferIcon(GeometryBatch&, std::string_view, Vec2, float, const Color&) { return false; }

}  // namespace engine::icons

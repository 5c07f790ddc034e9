#include "platform/render/IconSets.hpp"

namespace engine::icons {

// Glyphs of the screens (leaderboard, settings, sound, music, privacy, mail).
bool DrawScreenIcon(GeometryBatch&, std::string_view, Vec2, float, const Color&) { return false; }

}  // namespace engine::icons

#include "platform/render/IconSets.hpp"

namespace engine::icons {

// Glyphs of the boost buttons (no-risk zone, golden ball, multiplier lines, jackpot).
bool DrawBoostIcon(GeometryBatch&, std::string_view, Vec2, float, const Color&) { return false; }

}  // namespace engine::icons

#pragma once

#include <string_view>

#include "platform/Math.hpp"
#include "platform/render/GeometryBatch.hpp"

namespace engine::icons {

// Icon glyphs by part of the game, each set in its own file. A set draws `name` and returns
// true when the name is one of its own; IconPainter asks them in turn.
bool DrawBoostIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                   const Color& color);
bool DrawOfferIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                   const Color& color);
bool DrawScreenIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                    const Color& color);

}  // namespace engine::icons

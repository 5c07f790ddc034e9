#pragma once

#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

enum class WorldShape { Circle, Box, RoundedBox, Polygon, Ring };

/// How a circle is drawn.
enum class DiscLook {
    Flat,    ///< a plain anti-aliased disc in its colour (traps, effects)
    Shaded,  ///< a lit sphere in its colour with a white highlight (balls, pins)
    Glow,    ///< a soft halo fading out from the centre (golden balls, flashes)
};

/// A coloured shape in world space (pins, balls, slots, traps), drawn through the camera.
class SpriteRenderer : public ComponentBase<SpriteRenderer> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Shape;
    WorldShape shape = WorldShape::Circle;
    float radius = 0.1f;        // circle and ring (outer edge), world units
    float thickness = 0.02f;    // ring band, world units
    Vec2 size{0.2f, 0.2f};      // box, world units
    float cornerRadius = 0;     // rounded box
    std::vector<Vec2> polygon;  // local coordinates
    Color color{1, 1, 1, 1};
    DiscLook look = DiscLook::Flat;  // circles only
    int sortingOrder = 0;
};

}  // namespace engine

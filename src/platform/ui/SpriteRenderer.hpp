#pragma once

#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

enum class WorldShape { Circle, Box, RoundedBox, Polygon };

/// A coloured shape in world space (pins, balls, slots, traps), drawn through the camera.
class SpriteRenderer : public ComponentBase<SpriteRenderer> {
public:
    WorldShape shape = WorldShape::Circle;
    float radius = 0.1f;          // circle, world units
    Vec2 size{0.2f, 0.2f};        // box, world units
    float cornerRadius = 0;       // rounded box
    std::vector<Vec2> polygon;    // local coordinates
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
};

}  // namespace engine

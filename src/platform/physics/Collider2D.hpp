#pragma once

#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

/// A static collider of the board (pin, wall, trap, slot, divider, multiplier line), in the
/// object's local coordinates. Worlds are built from the colliders active at that moment;
/// `alwaysInWorld` colliders (multiplier lines) are built in every world and switched by their
/// object's active flag in the callbacks, so showing them never changes a world that holds balls.
class Collider2D : public ComponentBase<Collider2D> {
public:
    enum class Shape { Circle, Polygon };
    Shape shape = Shape::Circle;
    float radius = 0.05f;        // circle, local units
    Vec2 offset;                 // circle centre, local units
    std::vector<Vec2> vertices;  // convex polygon, local units, counter-clockwise
    bool isTrigger = false;
    bool alwaysInWorld = false;
    float friction = 0.1f;
    float restitution = 0.5f;
};

}  // namespace engine

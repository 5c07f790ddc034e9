#pragma once

#include <string>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace engine {

/// Geometry checks on board shapes, done the way Box2D will see them.
class ShapeGeometry {
public:
    /// Empty when Box2D can take the shape as given; otherwise why not (for the log).
    static std::string Problem(const StaticShape& shape);
    /// True for 3 to 8 vertices, strictly convex, counter-clockwise, no two vertices closer than
    /// Box2D would weld.
    static bool IsConvexPolygon(const std::vector<Vec2f>& vertices);
    /// Distance between the surfaces of two shapes in world units, counting the thin skin Box2D
    /// keeps around polygons; 0 when they touch or overlap. A ball touches both shapes at once
    /// only where this is below its diameter.
    static float Gap(const StaticShape& a, const StaticShape& b);
    /// Distance from a point to the surface of a shape (skin counted); 0 inside.
    static float DistanceToPoint(const StaticShape& shape, Vec2f point);
};

}  // namespace engine

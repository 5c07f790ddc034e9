#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A point or vector in world units (y up).
struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;
};

/// One fixture of one static body of the board, in world coordinates. Every shape gets its own
/// static body at the world origin, so the numbers given here are exactly what Box2D stores.
struct StaticShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2f center;                 ///< circle centre, world units
    float radius = 0.0f;          ///< circle radius, world units
    std::vector<Vec2f> vertices;  ///< convex polygon, 3 to 8 vertices, counter-clockwise
    bool sensor = false;          ///< trigger area: overlap events, never deflects a ball
    float friction = 0.0f;
    float restitution = 0.0f;
    uint32_t userId = 0;  ///< the caller's id, reported in events
};

/// The ball's body and material.
struct BallSpec {
    float radius = 0.1f;  ///< world units
    float density = 1.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
};

/// Solver settings. Recorded drops only replay with exactly the values they were recorded with.
struct PhysicsSettings {
    Vec2f gravity{0.0f, -9.81f};  ///< world units per s^2
    float step = 1.0f / 50.0f;    ///< fixed step, game seconds
    int velocityIterations = 8;
    int positionIterations = 3;
};

/// A ball began touching a solid shape, or entered a sensor, during the last step.
struct ContactEvent {
    uint32_t ballId = 0;
    uint32_t otherId = 0;  ///< userId of the static shape
    bool sensor = false;
};

inline bool operator==(const ContactEvent& a, const ContactEvent& b) {
    return a.ballId == b.ballId && a.otherId == b.otherId && a.sensor == b.sensor;
}

/// Names one ball of one world. A handle of a removed ball stays invalid even if its place is
/// reused.
struct BallHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
};

}  // namespace engine

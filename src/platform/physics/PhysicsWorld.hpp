#pragma once

#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace engine {

/// One Box2D world holding a fixed board and any number of balls.
///
/// Recorded drops replay bit for bit only if every world is used the same way, so the rules are
/// built in: the board is created once, in the order given, before any ball; balls never collide
/// with each other (each ball is its own solver island); a ball is placed only when it is added;
/// every step is one fixed step without sub-stepping.
class PhysicsWorld {
public:
    /// Builds the board: one static body per shape, in list order. Bad shapes (a polygon that is
    /// not 3 to 8 vertices, a radius <= 0) are logged and left out.
    PhysicsWorld(const PhysicsSettings& settings, const std::vector<StaticShape>& board);
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Box2D fills its contact tables on first use without a lock: call once on the main thread
    /// before any thread creates or steps a world. Safe to call again.
    static void WarmUp();

    /// Adds a ball at rest (no velocity, rotation 0) at `position` (world units). `ballId` comes
    /// back in events. Call between steps only.
    BallHandle AddBall(const BallSpec& ball, Vec2f position, uint32_t ballId);
    /// Removes a ball. A stale or unknown handle is ignored. Call between steps only.
    void RemoveBall(BallHandle ball);
    /// True while the ball is in this world.
    bool Contains(BallHandle ball) const;

    /// Advances one fixed step and collects this step's events.
    void Step();
    /// Events of the last step, sorted by ball id, then shape id, then solid before sensor. The
    /// order never depends on what else is in the world.
    const std::vector<ContactEvent>& Events() const;

    /// Ball centre in world units; (0, 0) for a stale handle.
    Vec2f Position(BallHandle ball) const;
    /// Ball rotation in radians; 0 for a stale handle.
    float Angle(BallHandle ball) const;
    /// Ball velocity in world units per second; (0, 0) for a stale handle.
    Vec2f Velocity(BallHandle ball) const;
    /// Stops the ball: velocity (0, 0), angular velocity 0, rotation 0.
    void ResetMotion(BallHandle ball);

    int BallCount() const;
    /// Number of static bodies built from the board list.
    int ShapeCount() const;
    const PhysicsSettings& Settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

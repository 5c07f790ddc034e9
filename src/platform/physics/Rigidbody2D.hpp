#pragma once

#include <cstdint>

#include "platform/GameObject.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace engine {

class PhysicsSystem;

/// A dynamic body (a ball). Its Box2D body is created at the next physics step from where the
/// object is then, so a ball is placed between steps exactly at its start position; afterwards
/// physics moves the object.
class Rigidbody2D : public ComponentBase<Rigidbody2D> {
public:
    // Material of the ball's body (set from the board data).
    float radius = 0.1f;
    float density = 1;
    float friction = 0.1f;
    float restitution = 0.5f;
    float linearDamping = 0;
    float angularDamping = 0;

    Vec2 velocity;
    float angularVelocity = 0;

    /// No linear or angular velocity, rotation 0.
    void ResetMotion();

    void OnEnable() override;
    void OnDisable() override;

    // Owned by the physics system.
    int worldSerial = 0;  // 0: no body yet
    BallHandle handle;
    uint32_t id = 0;
    /// Where and when the body was placed: its start as the world saw it and the number of
    /// physics steps before its first one (the instant replay plays a drop again from these).
    Vec2f placedAt;
    long placedStep = -1;
};

}  // namespace engine

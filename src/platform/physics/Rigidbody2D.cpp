/*
 * Registers a ball with its scene's physics while enabled; a reset clears the component's own
 * motion and then passes on to physics.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include "platform/physics/PhysicsSystem.hpp"
#include "platform/Scene.hpp"

namespace engine {

void Rigidbody2D::ResetMotion() {
    velocity = {};
    angularVelocity = 0;
    gameObject().rotation = 0;
    scene().Physics().ResetMotion(*this);
}

void Rigidbody2D::OnEnable() { scene().Physics().Register(*this); }
void Rigidbody2D::OnDisable() { scene().Physics().Unregister(*this); }

}  // namespace engine

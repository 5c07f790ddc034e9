/*
 * Holds the scene by reference, so the scene must outlive it.
 */
#include "platform/PhysicsSystem.hpp"

namespace engine {

PhysicsSystem::PhysicsSystem(Scene& scene) : scene_(scene) { (void)scene_; }
PhysicsSystem::~PhysicsSystem() = default;
void PhysicsSystem::Step() {}

}  // namespace engine

#pragma once

namespace engine {

class Scene;

/// The scene's 2D physics: Box2D worlds built from the scene's colliders.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem();
    /// One fixed step of every world, then the contact callbacks.
    void Step();

private:
    Scene& scene_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;
class Component;
class PhysicsWorld;
class GameObject;

/// The scene's 2D physics. Balls live in Box2D worlds built from the board's static colliders
/// as they are when the ball is placed. A ball stays in the world it was placed in; a world holds
/// at most `maxBallsPerWorld` balls (a world's cost grows with the square of its balls), and a
/// changed board (another slot count) gets a fresh world, so no world that ever held a ball is
/// changed. That keeps every recorded drop landing where it was recorded.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void SetSettings(const PhysicsSettings& settings) { settings_ = settings; }
    const PhysicsSettings& Settings() const { return settings_; }
    void SetMaxBallsPerWorld(int count) { maxBallsPerWorld_ = count; }
    /// Worlds are independent: by default a step runs them side by side on the shared worker
    /// pool; false steps them one after the other on the calling thread. Either way every ball
    /// moves bit for bit the same and callbacks come in world order.
    void SetParallelStep(bool parallel) { parallelStep_ = parallel; }

    /// One fixed step: place new balls, step the worlds, move the ball objects, then the
    /// contact and trigger callbacks.
    void Step();

    /// The board as the worlds see it: the static colliders active in the scene (and those
    /// that are always in the world), in scene order, in world coordinates. `colliders`, if
    /// given, receives the collider of each shape (the shape's user id is its index).
    std::vector<StaticShape> CollectBoard(std::vector<Collider2D*>* colliders = nullptr) const;
    /// The ball body a rigidbody gets (material from its collider and body).
    static BallSpec SpecOf(const Rigidbody2D& body);
    /// The other way round: gives `body` the ball's size and material.
    static void Apply(const BallSpec& ball, Rigidbody2D& body);

    /// Physics steps taken so far (a ball placed now takes its first step as step StepCount()).
    long StepCount() const { return steps_; }
    /// The board of the world `body` moves in, and the collider of each of its shapes (by shape
    /// id); null while the body has no world.
    const std::vector<StaticShape>* BoardOf(const Rigidbody2D& body) const;
    const std::vector<Collider2D*>* CollidersOf(const Rigidbody2D& body) const;

    /// Changes whenever which colliders make up the board may have changed, or anything else in
    /// the hierarchies they live in (an object switched, a component added or gone; not a move):
    /// a reader that keeps what it found on the board's colliders knows when to look again.
    uint64_t BoardListVersion() const;

    int WorldCount() const { return static_cast<int>(worlds_.size()); }
    int BallCount() const;

    // Called by the scene: every collider it holds, and the components it has deleted (sorted).
    void AddCollider(Collider2D& collider);
    void ForgetComponents(const std::vector<Component*>& sortedDead);
    /// Called by the scene when an object loses a body: its colliders become board.
    void BodyRemoved() { listed_ = false; }

    // Called by Rigidbody2D.
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void ResetMotion(Rigidbody2D& body);

private:
    struct World;
    World& WorldFor(const std::vector<StaticShape>& board,
                    const std::vector<Collider2D*>& colliders);
    /// CollectBoard into buffers that keep their memory from one placing to the next.
    void CollectInto(std::vector<StaticShape>& board, std::vector<Collider2D*>& colliders) const;
    /// Not a ball's, and not going.
    static bool IsBoard(const Collider2D& collider);
    /// Whether the colliders that make up the board are still those listed last.
    bool ListStillHolds() const;
    /// Lists the colliders of the board, and the tops of the hierarchies they live in.
    void ListBoard() const;
    World* FindWorld(int serial);
    void PlacePending();
    void Deliver(World& world);

    Scene& scene_;
    PhysicsSettings settings_;
    int maxBallsPerWorld_ = 100;
    std::vector<std::unique_ptr<World>> worlds_;
    std::vector<Rigidbody2D*> pending_;
    std::unordered_map<uint32_t, Rigidbody2D*> bodies_;
    uint32_t nextBallId_ = 1;
    long steps_ = 0;
    int nextWorldSerial_ = 1;
    bool stepping_ = false;
    bool parallelStep_ = true;
    std::vector<World*> stepped_;     // worlds with balls, this step
    std::vector<World*> byCost_;      // the same, in the order the worker pool takes them
    std::vector<Component*> called_;  // the components a contact is told to, in Deliver
    // Every collider of the scene, put in scene order (object creation, then component order)
    // before the board is read from them.
    mutable std::vector<Collider2D*> colliders_;
    mutable bool collidersInOrder_ = true;
    // Which colliders are board (not a ball's, active or always in the world) only changes with
    // the hierarchy above them: the list is kept while the subtree version of every top object
    // that holds a collider which is not a ball's stays, and no collider added since (a ball's,
    // mostly) is board. Their places are read afresh each time.
    struct Top {
        const GameObject* object;
        std::weak_ptr<void> life;
        uint64_t version;
    };
    mutable std::vector<Collider2D*> boardList_;
    mutable std::vector<const GameObject*> boardObjects_;  // the object of each
    mutable std::vector<Top> tops_;
    mutable std::vector<Collider2D*> added_;  // since the list was made
    mutable bool listed_ = false;
    mutable uint64_t listedAt_ = 0;  // the scene's hierarchy version then
    // The board as the last placed balls saw it, and its colliders (by shape id).
    std::vector<StaticShape> board_;
    std::vector<Collider2D*> boardColliders_;
};

/// World-space shape of a static collider.
StaticShape ToWorldShape(const Collider2D& collider, uint32_t userId);
bool SameBoard(const std::vector<StaticShape>& a, const std::vector<StaticShape>& b);

}  // namespace engine

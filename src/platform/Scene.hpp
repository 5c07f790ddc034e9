#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

class TweenManager;
class PhysicsSystem;

/// Game time of one scene: scaled time that stands still while paused.
struct GameClock {
    double time = 0;          // game seconds since the scene started
    double fixedTime = 0;     // game time of the last physics step
    double unscaledTime = 0;  // real seconds the loop has been fed
    float deltaTime = 0;      // game seconds of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    bool paused = false;
    bool inFixedStep = false;
    long frameCount = 0;
    long fixedStepCount = 0;
};

/// Loop settings: physics runs at a fixed step with an accumulator; a slow frame catches up
/// with at most `maxStepsPerFrame` steps, the rest of the backlog is dropped.
struct LoopSettings {
    float fixedDeltaTime = 1.0f / 50.0f;
    int maxStepsPerFrame = 8;
    float maxFrameDelta = 0.25f;  // a longer real frame (a hitch, a debugger) counts as this
};

/// Owns the scene objects and runs the frame loop. The scene that is running (or was created
/// last on this thread) is the current one: services find each other through it.
class Scene {
public:
    explicit Scene(LoopSettings settings = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    void MakeCurrent();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Clones `original` with its whole subtree and components under `parent`.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Removes the object (with its children) at the end of the current frame step.
    void Destroy(GameObject& object);
    /// Removes a single component now: it is disabled and no longer found at once; its memory is
    /// reclaimed at the end of the frame.
    void DestroyComponent(Component& component);

    /// First component of type T on an object active in the hierarchy, in creation order.
    template <class T>
    T* FindFirstActive() const;
    GameObject* FindObject(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    /// One frame of `realDelta` seconds: physics steps, starts, updates, routines, tweens,
    /// late updates, then the deferred destroys.
    void Frame(float realDelta);
    /// Headless: advances `frames` frames of `frameDelta` each, without sleeping.
    void RunFrames(int frames, float frameDelta = 1.0f / 60.0f);
    /// Headless: advances frames until `seconds` of real loop time have passed.
    void RunFor(float seconds, float frameDelta = 1.0f / 60.0f);
    /// Calls OnApplicationQuit on every component.
    void Quit();

    GameClock& Clock() { return clock_; }
    const GameClock& Clock() const { return clock_; }
    const LoopSettings& Settings() const { return settings_; }
    void SetPaused(bool paused) { clock_.paused = paused; }
    /// Game time as components see it (the physics step time inside a physics step).
    double Time() const { return clock_.inFixedStep ? clock_.fixedTime : clock_.time; }

    /// Changes whenever what a walk of the scene finds may change: an object made, parented,
    /// switched on or off or destroyed, a component added, enabled, disabled or destroyed.
    /// Unique across scenes, so a cache keyed by it never mistakes one scene for another.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    TweenManager& Tweens() { return *tweens_; }
    PhysicsSystem& Physics() { return *physics_; }

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    /// A new version for the scene and for `at` and each of its parents (their subtrees).
    void HierarchyChanged(GameObject* at = nullptr);
    void FixedStep();
    void RunStarts();
    void TickRoutines();
    void FlushDestroyed();
    static bool Live(const Component* c);
    /// `component` may start at the next pass (registered, enabled or switched on).
    void MayStart(Component& component);
    /// `component` has a routine running: the loop ticks it until it has none.
    void HasRoutines(Component& component);
    /// Puts `component` in `list` by registration order; a walk of the list at `walkAt`
    /// keeps its place (a component earlier than that one waits for the next walk).
    static void InsertInOrder(std::vector<Component*>& list, Component& component, size_t& walkAt);

    LoopSettings settings_;
    GameClock clock_;
    double accumulator_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // registration order: update order
    // Not started yet and ready to when last seen (never-started components of inactive
    // objects wait outside, so a pass does not walk them), registration order.
    std::vector<Component*> toStart_;
    // Components with running routines, registration order.
    std::vector<Component*> withRoutines_;
    static constexpr size_t kNotWalking = static_cast<size_t>(-1);
    size_t startsAt_ = kNotWalking, routinesAt_ = kNotWalking;  // where a walk of each is
    uint64_t nextComponentOrder_ = 0;
    // The components whose types have each per-frame or per-step callback, registration order.
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsSystem> physics_;
    Scene* previous_ = nullptr;
    uint64_t nextObjectSerial_ = 0;
    uint64_t hierarchyVersion_ = 0;
    // Something may have become ready to start (a component registered or enabled, an object
    // switched on or moved): only then is the list of unstarted components walked.
    bool startsPending_ = true;
    bool destroying_ = false;
};

template <class T>
T* Scene::FindFirstActive() const {
    for (const auto& object : objects_) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Routine.hpp"

namespace engine {

class GameObject;
class Scene;
class Collider2D;

/// Maps objects of a cloned template to their copies, so that a component's references into
/// its own template subtree point into the copy.
using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

/// What drawing makes of a component, known without a cast: the renderer walks the scene's
/// objects and finds its shapes, images, texts, cameras, canvases and buttons by it. A
/// component type names its role with a `static constexpr DrawRole kDrawRole`.
enum class DrawRole : uint8_t { None, Shape, Image, Text, Camera, Canvas, Button };

/// Names a component type made with ComponentBase, and through `base` the ComponentBase type
/// it derives from (null at the top): GetComponent finds a type by these without a cast.
struct ComponentType {
    const ComponentType* base;
};

/// A solid contact that began between two bodies.
struct Collision2D {
    GameObject* other = nullptr;
    Collider2D* otherCollider = nullptr;
};

/// Base of every scene component. Life cycle, driven by the scene:
/// Awake (once, when first active), OnEnable/OnDisable (each activation change), Start (once,
/// before the first Update in which it is active), Update (every frame), FixedUpdate (every
/// physics step), OnCollisionEnter2D/OnTriggerEnter2D (after the physics step),
/// OnDestroy (at the end of the frame of Destroy), OnApplicationQuit.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&);  // copies are made only by Clone(); they start fresh
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    DrawRole Role() const { return role_; }
    /// Whether this component is a `type` (its own ComponentBase type or one it derives from).
    bool IsA(const ComponentType* type) const {
        for (const ComponentType* t = type_; t; t = t->base)
            if (t == type) return true;
        return false;
    }
    /// Shared with weak references: expires when the component is deleted.
    std::weak_ptr<void> LifeToken() const { return life_; }

    /// Starts a timed routine owned by this component; it runs up to its first wait now.
    void StartCoroutine(Routine routine);
    /// Stops this component's routines only.
    void StopAllCoroutines();
    int RunningRoutineCount() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnApplicationQuit() {}

    /// Copy of this component for a cloned object (see ComponentBase).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Re-points references into the cloned subtree; components that hold such references
    /// override it (use RemapRef).
    virtual void RemapReferences(const CloneMap&) {}

protected:
    /// Which of Update, FixedUpdate, LateUpdate and the contact callbacks the component's type
    /// overrides; the loop and the physics call only those (set by ComponentBase; a type without
    /// it gets them all).
    enum Callbacks : uint8_t {
        kUpdate = 1,
        kFixedUpdate = 2,
        kLateUpdate = 4,
        kCollision = 8,
        kTrigger = 16,
        kAllCallbacks = 31
    };
    uint8_t callbacks_ = kAllCallbacks;
    DrawRole role_ = DrawRole::None;
    const ComponentType* type_ = nullptr;  // set by ComponentBase

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsSystem;
    void TickRoutines();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    // Registration order (the scene's update order), and whether the scene's list of
    // components that may start next, or of components with running routines, holds this one.
    uint64_t order_ = 0;
    bool queuedToStart_ = false;
    bool listedForRoutines_ = false;
    std::vector<Routine> routines_;
    bool tickingRoutines_ = false;
    bool stopRequested_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

/// True unless `Derived` takes `name` from Component itself (an override anywhere below it, or a
/// member that cannot be named from here, counts as overriding).
#define PINFALL_OVERRIDES_WITH(Derived, name, ...)                                              \
    [] {                                                                                        \
        if constexpr (requires { &Derived::name; })                                             \
            return !std::is_same_v<decltype(&Derived::name), void (Component::*)(__VA_ARGS__)>; \
        else                                                                                    \
            return true;                                                                        \
    }()
#define PINFALL_OVERRIDES(Derived, name) PINFALL_OVERRIDES_WITH(Derived, name)

/// Gives a component its Clone() by copy construction, and tells the loop which per-frame and
/// per-step callbacks its type has, so that it skips the rest.
template <class Derived, class Base = Component>
class ComponentBase : public Base {
public:
    /// The most derived type made with ComponentBase (GetComponent<T> looks T up by it when
    /// T's is T itself).
    using SelfType = Derived;
    static constexpr ComponentType kType{[] {
        if constexpr (requires { typename Base::SelfType; })
            return &Base::SelfType::kType;
        else
            return static_cast<const ComponentType*>(nullptr);
    }()};

    ComponentBase() {
        this->callbacks_ = CallbacksOf();
        this->role_ = RoleOf();
        this->type_ = &kType;
    }
    ComponentBase(const ComponentBase& other) : Base(other) {
        this->callbacks_ = CallbacksOf();
        this->role_ = RoleOf();
        this->type_ = &kType;
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

private:
    static DrawRole RoleOf() {
        if constexpr (requires { Derived::kDrawRole; })
            return Derived::kDrawRole;
        else
            return DrawRole::None;
    }
    static uint8_t CallbacksOf() {
        return static_cast<uint8_t>(
            (PINFALL_OVERRIDES(Derived, Update) ? Component::kUpdate : 0) |
            (PINFALL_OVERRIDES(Derived, FixedUpdate) ? Component::kFixedUpdate : 0) |
            (PINFALL_OVERRIDES(Derived, LateUpdate) ? Component::kLateUpdate : 0) |
            (PINFALL_OVERRIDES_WITH(Derived, OnCollisionEnter2D, const Collision2D&)
                 ? Component::kCollision
                 : 0) |
            (PINFALL_OVERRIDES_WITH(Derived, OnTriggerEnter2D, Collider2D&) ? Component::kTrigger
                                                                            : 0));
    }
};
#undef PINFALL_OVERRIDES
#undef PINFALL_OVERRIDES_WITH

/// Points `ref` at the copy of what it referred to, when that lies in the cloned subtree.
template <class T>
void RemapRef(T*& ref, const CloneMap& map);

}  // namespace engine

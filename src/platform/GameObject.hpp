#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

class Scene;

/// A scene object: name, tag, active flag, place in the hierarchy, transform and components.
/// Objects are owned by their scene; Destroy takes effect at the end of the frame step.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    /// Survives the loading of another scene (the game has one scene; kept for services).
    bool dontDestroyOnLoad = false;

    Scene& scene() const { return *scene_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const { return children_.at(index); }
    GameObject* FindChild(const std::string& childName) const;
    /// Re-parents (nullptr: the scene's top level). Keeps the world position by default.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    bool IsDescendantOf(const GameObject* ancestor) const;

    // Active state.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and under active parents: kept up to date whenever an object's active flag
    /// or parent changes, since the loop asks it of every component several times a frame.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform: position and scale are relative to the parent; rotation in degrees.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Vec3 LossyScale() const;
    /// Position and SetPosition given the parent's world position and scale, for a caller that
    /// moves many children of one parent (the same sums, so the same bits).
    Vec3 PositionUnder(const Vec3& parentOrigin, const Vec3& parentScale) const {
        return parentOrigin + localPosition.Scaled(parentScale);
    }
    void SetPositionUnder(const Vec3& world, const Vec3& parentOrigin, const Vec3& parentScale);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    bool IsDestroyed() const { return destroyPending_; }
    /// Changes whenever anything in this object's subtree that a walk of the scene sees
    /// changes (see Scene::HierarchyVersion): a walk may keep what it found below an object
    /// whose subtree version it has seen.
    uint64_t SubtreeVersion() const { return subtreeVersion_; }
    /// Shared with weak references: expires when the object is deleted.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    friend class Scene;
    friend class PhysicsSystem;
    friend class Component;
    Component& Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool becameActive);
    /// Recomputes the cached hierarchy state of this object and its subtree.
    void RefreshActiveInHierarchy();

    Scene* scene_;
    uint64_t serial_;  // creation order: the order of the scene's object list
    uint64_t subtreeVersion_ = 0;
    int bodies_ = 0;  // live Rigidbody2D components: a ball, not a piece of the board
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

/// A type made with ComponentBase as itself (not a type derived from one without it).
template <class T>
concept TaggedComponent = std::is_same_v<typename T::SelfType, T>;  // false without SelfType

/// `c` as a T, or null: types made with ComponentBase are found by their ComponentType (a
/// contact asks every pin it touches whether it is a slot), others by a cast.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (TaggedComponent<T>)
        return c->IsA(&T::kType) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) found.push_back(t);
    for (GameObject* child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
void RemapRef(T*& ref, const CloneMap& map) {
    if (!ref) return;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
        if (auto it = map.find(ref); it != map.end()) ref = it->second;
    } else {
        const GameObject* owner = &ref->gameObject();
        auto it = map.find(owner);
        if (it == map.end()) return;
        // The same component index on the copy of the owner.
        const auto& from = owner->Components();
        const auto& to = it->second->Components();
        for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
            if (from[i].get() == ref) {
                ref = dynamic_cast<T*>(to[i].get());
                return;
            }
        }
    }
}

/// A reference to a component that may be destroyed: reads as null afterwards.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) { Set(target); }  // NOLINT: implicit on purpose, like a plain pointer
    void Set(T* target) {
        ptr_ = target;
        life_ = target ? target->LifeToken() : std::weak_ptr<void>{};
    }
    T* Get() const {
        if (!ptr_ || life_.expired() || ptr_->IsDestroyed()) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine

/*
 * Keeps a tree of scene objects and turns changes to it into component callbacks. Re-parenting or
 * switching an object tells the scene, recomputes the cached active flags of its subtree, and only
 * then runs the callbacks, because these read the flags. A component attached to an active object
 * wakes at once, one on an inactive object when that object becomes active. World position and
 * scale are not stored but worked out on demand by climbing the parents.
 */
#include "platform/GameObject.hpp"

#include <algorithm>

#include "platform/Scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), serial_(scene.nextObjectSerial_++) {}

GameObject::~GameObject() = default;

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* child : children_)
        if (child->name == childName && !child->IsDestroyed()) return child;
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    // A parent from the object's own subtree is refused: it would close a loop, and the climbs in
    // IsDescendantOf and Position would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    const bool wasActive = ActiveInHierarchy();
    // Read while the old parent is still set; after the move the same call would give the place
    // under the new one.
    const Vec3 world = Position();
    if (parent_) std::erase(parent_->children_, this);
    scene_->HierarchyChanged(parent_);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    scene_->HierarchyChanged(this);
    if (keepWorldPosition) SetPosition(world);
    RefreshActiveInHierarchy();
    scene_->startsPending_ = true;
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::RefreshActiveInHierarchy() {
    // The parent's cached flag stands for all its ancestors, so a parent must be refreshed before
    // its children, as the recursion below does.
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    const bool switchedOn = active && !activeInHierarchy_;
    activeInHierarchy_ = active;
    if (switchedOn)
        for (auto& c : components_) scene_->MayStart(*c);
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    scene_->HierarchyChanged(this);
    RefreshActiveInHierarchy();
    scene_->startsPending_ = true;
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool becameActive) {
    // Components may add children or toggle objects in their callbacks: walk copies.
    auto components = std::vector<Component*>();
    components.reserve(components_.size());
    for (auto& c : components_) components.push_back(c.get());
    for (Component* c : components) {
        if (c->destroyed_) continue;
        if (becameActive) {
            if (!ActiveInHierarchy()) break;  // a callback deactivated us again
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have disabled or destroyed the component, or already led to its OnEnable;
            // enabledCalled_ stops a second call.
            if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            c->StopAllCoroutines();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    auto children = children_;
    // A child that is itself switched off was inactive before and stays so, hence no callbacks;
    // one that a callback moved away no longer follows this object.
    for (GameObject* child : children)
        if (child->activeSelf_ && child->parent_ == this) child->PropagateActivation(becameActive);
}

Vec3 GameObject::Position() const {
    if (!parent_) return localPosition;
    return PositionUnder(parent_->Position(), parent_->LossyScale());
}

void GameObject::SetPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    SetPositionUnder(world, parent_->Position(), parent_->LossyScale());
}

void GameObject::SetPositionUnder(const Vec3& world, const Vec3& origin, const Vec3& s) {
    // A zero scale cannot be undone, so that axis becomes 0: world 7, origin 3 and scale 2 give 2,
    // but scale 0 gives 0.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition = {safeDiv(world.x - origin.x, s.x), safeDiv(world.y - origin.y, s.y),
                     safeDiv(world.z - origin.z, s.z)};
}

Vec3 GameObject::LossyScale() const {
    if (!parent_) return localScale;
    return localScale.Scaled(parent_->LossyScale());
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    scene_->Register(ref);
    if (ActiveInHierarchy()) {
        // Set before the call, so that a change of activation inside Awake does not wake the
        // component a second time.
        ref.awoken_ = true;
        ref.Awake();
        if (ref.enabled_ && !ref.destroyed_ && !ref.enabledCalled_ && ActiveInHierarchy()) {
            ref.enabledCalled_ = true;
            ref.OnEnable();
        }
    }
    return ref;
}

}  // namespace engine

#include "platform/Scene.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/Tween.hpp"

namespace engine {
namespace {
thread_local Scene* currentScene = nullptr;
// Scenes live on several threads (the recorder's); every version is drawn from one counter.
std::atomic<uint64_t> nextHierarchyVersion{1};
}  // namespace

void Scene::HierarchyChanged(GameObject* at) {
    hierarchyVersion_ = nextHierarchyVersion.fetch_add(1, std::memory_order_relaxed);
    for (GameObject* o = at; o; o = o->parent_) o->subtreeVersion_ = hierarchyVersion_;
}

// The loop asks this of every component several times a frame: plain flags, no calls.
bool Scene::Live(const Component* c) {
    return c && c->enabled_ && !c->destroyed_ && c->owner_ && c->owner_->activeInHierarchy_;
}

Scene::Scene(LoopSettings settings)
    : settings_(settings),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsSystem>(*this)) {
    previous_ = currentScene;
    currentScene = this;
    HierarchyChanged();
}

Scene::~Scene() {
    destroying_ = true;
    tweens_->KillAll();
    for (Component* c : components_) {
        if (!c || c->destroyed_ || !c->awoken_) continue;
        c->StopAllCoroutines();
        c->OnDestroy();
    }
    physics_.reset();
    objects_.clear();
    if (currentScene == this) currentScene = previous_;
}

Scene* Scene::Current() { return currentScene; }
void Scene::MakeCurrent() { currentScene = this; }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    HierarchyChanged(&object);
    if (parent) object.SetParent(parent, false);
    return object;
}

void Scene::Register(Component& component) {
    component.order_ = nextComponentOrder_++;
    components_.push_back(&component);
    MayStart(component);
    if (!component.routines_.empty()) HasRoutines(component);
    HierarchyChanged(component.owner_);
    startsPending_ = true;
    if (component.callbacks_ & Component::kUpdate) updaters_.push_back(&component);
    if (component.callbacks_ & Component::kFixedUpdate) fixedUpdaters_.push_back(&component);
    if (component.callbacks_ & Component::kLateUpdate) lateUpdaters_.push_back(&component);
    // The physics keeps its own lists, so that placing a ball never searches the scene.
    // Found by their type tags, not a cast: every component of every new ball comes through here.
    if (auto* collider = ComponentAs<Collider2D>(&component)) physics_->AddCollider(*collider);
    if (ComponentAs<Rigidbody2D>(&component)) ++component.owner_->bodies_;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<GameObject*> created;
    // Copy the subtree first, then wire references, then wake it: a component's Awake may
    // already look at its cloned children.
    std::function<GameObject&(const GameObject&, GameObject*)> copyTree =
        [&](const GameObject& from, GameObject* under) -> GameObject& {
        objects_.push_back(std::make_unique<GameObject>(*this, from.name));
        GameObject& to = *objects_.back();
        to.tag = from.tag;
        to.activeSelf_ = from.activeSelf_;
        to.localPosition = from.localPosition;
        to.localScale = from.localScale;
        to.rotation = from.rotation;
        to.parent_ = under;
        to.activeInHierarchy_ = to.activeSelf_ && (!under || under->activeInHierarchy_);
        if (under) under->children_.push_back(&to);
        map[&from] = &to;
        created.push_back(&to);
        for (const auto& c : from.components_) {
            if (c->destroyed_) continue;
            auto copy = c->Clone();
            copy->owner_ = &to;
            to.components_.push_back(std::move(copy));
        }
        for (const GameObject* child : from.children_)
            if (!child->destroyPending_) copyTree(*child, &to);
        return to;
    };
    GameObject& root = copyTree(original, parent);
    root.name = original.name + "(Clone)";
    for (GameObject* o : created) HierarchyChanged(o);
    for (GameObject* o : created)
        for (auto& c : o->components_) {
            c->RemapReferences(map);
            Register(*c);
        }
    if (root.ActiveInHierarchy()) root.PropagateActivation(true);
    return root;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (GameObject* child : o.children_) mark(*child);
    };
    mark(object);
    pendingDestroy_.push_back(&object);
    HierarchyChanged(&object);
}

void Scene::DestroyComponent(Component& component) {
    if (component.destroyed_) return;
    component.StopAllCoroutines();
    if (ComponentAs<Rigidbody2D>(&component)) {
        --component.owner_->bodies_;
        physics_->BodyRemoved();
    }
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
    component.destroyed_ = true;
    pendingComponentDestroy_.push_back(&component);
    HierarchyChanged(component.owner_);
}

GameObject* Scene::FindObject(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->destroyPending_) return o.get();
    return nullptr;
}

void Scene::Frame(float realDelta) {
    MakeCurrent();
    realDelta = std::clamp(realDelta, 0.0f, settings_.maxFrameDelta);
    clock_.unscaledDeltaTime = realDelta;
    clock_.unscaledTime += realDelta;
    const float dt = clock_.paused ? 0.0f : realDelta * clock_.timeScale;
    clock_.deltaTime = dt;
    clock_.time += dt;
    ++clock_.frameCount;

    RunStarts();  // Start comes before a component's first physics step too
    accumulator_ += dt;
    const double step = settings_.fixedDeltaTime;
    int steps = 0;
    // A tiny tolerance keeps 50 frames of 1/50 s from giving 49 steps through rounding.
    while (accumulator_ + 1e-9 >= step && steps < settings_.maxStepsPerFrame) {
        accumulator_ -= step;
        FixedStep();
        ++steps;
    }
    if (steps == settings_.maxStepsPerFrame && accumulator_ >= step)
        accumulator_ = std::fmod(accumulator_, step);  // drop the backlog: no spiral of death

    RunStarts();
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (Live(c) && c->started_) c->Update();
    }
    TickRoutines();
    tweens_->Advance(dt, TweenUpdate::Frame);
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (Live(c) && c->started_) c->LateUpdate();
    }
    FlushDestroyed();
}

void Scene::FixedStep() {
    clock_.inFixedStep = true;
    clock_.fixedTime += settings_.fixedDeltaTime;
    ++clock_.fixedStepCount;
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
        Component* c = fixedUpdaters_[i];
        if (Live(c) && c->started_) c->FixedUpdate();
    }
    // Physics-step tweens move things first, so a ball placed in this step meets the board
    // where those tweens have put it.
    tweens_->Advance(settings_.fixedDeltaTime, TweenUpdate::Physics);
    physics_->Step();
    clock_.inFixedStep = false;
}

void Scene::InsertInOrder(std::vector<Component*>& list, Component& component, size_t& walkAt) {
    if (list.empty() || list.back()->order_ < component.order_) {
        list.push_back(&component);
        return;
    }
    const auto at =
        std::upper_bound(list.begin(), list.end(), component.order_,
                         [](uint64_t order, const Component* c) { return order < c->order_; });
    const auto index = static_cast<size_t>(at - list.begin());
    list.insert(at, &component);
    if (walkAt != kNotWalking && index <= walkAt) ++walkAt;
}

void Scene::MayStart(Component& component) {
    if (component.started_ || component.queuedToStart_ || !Live(&component)) return;
    component.queuedToStart_ = true;
    InsertInOrder(toStart_, component, startsAt_);
}

void Scene::HasRoutines(Component& component) {
    if (component.listedForRoutines_) return;
    component.listedForRoutines_ = true;
    InsertInOrder(withRoutines_, component, routinesAt_);
}

void Scene::RunStarts() {
    // Only components that have not started yet, in registration order; a Start may register
    // more, which start in the same pass, or switch on earlier ones, which start in the next.
    if (!startsPending_) return;
    startsPending_ = false;  // a Start that switches things on sets it again
    for (startsAt_ = 0; startsAt_ < toStart_.size(); ++startsAt_) {
        Component* c = toStart_[startsAt_];
        if (!c->started_ && Live(c)) {
            c->started_ = true;
            c->Start();
        }
    }
    startsAt_ = kNotWalking;
    // Those switched off again come back when they are switched on.
    std::erase_if(toStart_, [](Component* c) {
        if (!c->started_ && Live(c)) return false;
        c->queuedToStart_ = false;
        return true;
    });
}

void Scene::TickRoutines() {
    // Registration order; a routine that starts routines on a later component has them ticked
    // in the same walk, on an earlier one in the next frame.
    for (routinesAt_ = 0; routinesAt_ < withRoutines_.size(); ++routinesAt_) {
        Component* c = withRoutines_[routinesAt_];
        if (!c->destroyed_ && !c->routines_.empty()) c->TickRoutines();
    }
    routinesAt_ = kNotWalking;
    std::erase_if(withRoutines_, [](Component* c) {
        if (!c->destroyed_ && !c->routines_.empty()) return false;
        c->listedForRoutines_ = false;
        return true;
    });
}

void Scene::RunFrames(int frames, float frameDelta) {
    for (int i = 0; i < frames; ++i) Frame(frameDelta);
}

void Scene::RunFor(float seconds, float frameDelta) {
    const int frames = static_cast<int>(std::ceil(seconds / frameDelta - 1e-6));
    RunFrames(frames, frameDelta);
}

void Scene::Quit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && !c->destroyed_) c->OnApplicationQuit();
}

void Scene::FlushDestroyed() {
    // Callbacks may destroy more objects; repeat until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto roots = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        HierarchyChanged();
        std::vector<GameObject*> doomed;
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            doomed.push_back(o);
            for (GameObject* child : o->children_) collect(child);
        };
        for (GameObject* root : roots) {
            if (root->parent_ && root->parent_->destroyPending_ &&
                std::find(roots.begin(), roots.end(), root->parent_) != roots.end())
                continue;  // goes with its parent
            collect(root);
        }
        for (GameObject* o : doomed) {
            for (auto& c : o->components_) {
                if (c->destroyed_) continue;
                c->StopAllCoroutines();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) c->OnDestroy();
                c->destroyed_ = true;
            }
        }
        for (GameObject* root : roots)
            if (root->parent_ && !root->parent_->destroyPending_) {
                std::erase(root->parent_->children_, root);
                HierarchyChanged(root->parent_);
            }
        tweens_->KillTargets(doomed);
        std::vector<Component*> loose = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        std::vector<Component*> dead = loose;
        for (GameObject* o : doomed)
            for (auto& c : o->components_) dead.push_back(c.get());
        std::sort(dead.begin(), dead.end());
        // Every component marked destroyed is in `dead` by now (marked above, or by
        // DestroyComponent since the last pass): the mark tells them apart without a search.
        // The lists are in registration order and what goes is mostly recent (balls), so each
        // is swept from the oldest of the dead on.
        uint64_t oldest = UINT64_MAX;
        for (const Component* c : dead) oldest = std::min(oldest, c->order_);
        for (auto* list : {&components_, &toStart_, &withRoutines_, &updaters_, &fixedUpdaters_,
                           &lateUpdaters_}) {
            const auto from = std::lower_bound(
                list->begin(), list->end(), oldest,
                [](const Component* c, uint64_t order) { return c->order_ < order; });
            list->erase(
                std::remove_if(from, list->end(), [](const Component* c) { return c->destroyed_; }),
                list->end());
        }
        physics_->ForgetComponents(dead);
        // Single components destroyed on objects that stay.
        for (Component* c : loose) {
            if (c->owner_->destroyPending_) continue;
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Objects are in creation order: the same sweep from the oldest doomed one.
        uint64_t oldestObject = UINT64_MAX;
        for (const GameObject* o : doomed) oldestObject = std::min(oldestObject, o->serial_);
        std::sort(doomed.begin(), doomed.end());
        const auto from = std::lower_bound(objects_.begin(), objects_.end(), oldestObject,
                                           [](const std::unique_ptr<GameObject>& o,
                                              uint64_t serial) { return o->serial_ < serial; });
        objects_.erase(std::remove_if(from, objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& o) {
                                          return std::binary_search(doomed.begin(), doomed.end(),
                                                                    o.get());
                                      }),
                       objects_.end());
    }
}

}  // namespace engine

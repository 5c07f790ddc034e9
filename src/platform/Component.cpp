#include "platform/Component.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace engine {

Component::~Component() = default;

Component::Component(const Component& other) : enabled_(other.enabled_) {}

Scene& Component::scene() const { return owner_->scene(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) {
        owner_->scene().startsPending_ = true;
        owner_->scene().HierarchyChanged(owner_);
        if (enabled) owner_->scene().MayStart(*this);
    }
    if (!owner_ || destroyed_ || !owner_->ActiveInHierarchy() || !awoken_) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::StartCoroutine(Routine routine) {
    if (!routine.Valid() || destroyed_) return;
    // Routines run only on active objects, as they are stopped when the object deactivates.
    if (owner_ && !owner_->ActiveInHierarchy()) return;
    routine.Begin();
    if (routine.Done()) return;
    routines_.push_back(std::move(routine));
    if (owner_) owner_->scene().HasRoutines(*this);
}

void Component::StopAllCoroutines() {
    if (tickingRoutines_) {
        // A routine is running right now: its frame must outlive this call.
        stopRequested_ = true;
        return;
    }
    routines_.clear();
}

int Component::RunningRoutineCount() const {
    int n = 0;
    for (const auto& r : routines_)
        if (!r.Done()) ++n;
    return stopRequested_ ? 0 : n;
}

void Component::TickRoutines() {
    if (routines_.empty()) return;
    tickingRoutines_ = true;
    // Index loop: a resumed routine may start further routines on this component.
    for (size_t i = 0; i < routines_.size() && !stopRequested_; ++i) routines_[i].Tick();
    tickingRoutines_ = false;
    if (stopRequested_) {
        stopRequested_ = false;
        routines_.clear();
        return;
    }
    std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
}

}  // namespace engine

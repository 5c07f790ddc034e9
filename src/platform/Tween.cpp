#include "platform/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.hpp"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    }
    return t;
}

void Tween::Kill(bool complete) {
    if (!alive_) return;
    if (complete) {
        if (!started_) Begin();
        started_ = true;
        Apply(1.0f);
        Finish();
        return;
    }
    alive_ = false;
}

void Tween::Step(float dt) {
    if (!started_) {
        started_ = true;
        Begin();
    }
    elapsed_ += dt;
    // Summed float steps fall an ulp or two short of a duration that is a whole number of
    // steps (ten physics steps of 0.02 s add up to just under 0.2 s): such a tween still ends
    // on its last step, not one step late.
    float t = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    if (t >= 1.0f - 1e-6f) t = 1.0f;
    Apply(t >= 1.0f ? 1.0f : Evaluate(ease_, t));
    if (onUpdate_) onUpdate_();
    if (t >= 1.0f) Finish();
}

void Tween::Begin() {
    switch (kind_) {
        case Kind::Value:
            if (begin_) begin_();
            break;
        case Kind::Position: from_ = object_->Position(); break;
        case Kind::LocalY: from_.y = object_->localPosition.y; break;
        case Kind::LocalScale: from_ = object_->localScale; break;
    }
}

void Tween::Apply(float t) {
    // The eased value may overshoot 1 before the end (OutBack): that counts as the end, as it
    // does for a value tween (To).
    switch (kind_) {
        case Kind::Value: apply_(t); break;
        case Kind::Position: object_->SetPosition(t >= 1.0f ? to_ : Lerp(from_, to_, t)); break;
        case Kind::LocalY:
            object_->localPosition.y = t >= 1.0f ? to_.y : Lerp(from_.y, to_.y, t);
            break;
        case Kind::LocalScale: object_->localScale = t >= 1.0f ? to_ : Lerp(from_, to_, t); break;
    }
}

void Tween::Finish() {
    alive_ = false;
    if (auto done = std::move(onComplete_)) done();
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(tween);
    return tween;
}

TweenHandle TweenManager::Transform(GameObject& object, Tween::Kind kind, Vec3 target,
                                    float duration) {
    auto tween = std::make_shared<Tween>();
    tween->duration_ = duration;
    tween->kind_ = kind;
    tween->object_ = &object;
    tween->to_ = target;
    tween->SetTarget(&object);
    return Add(std::move(tween));
}

TweenHandle TweenManager::Move(GameObject& object, Vec3 target, float duration) {
    return Transform(object, Tween::Kind::Position, target, duration);
}

TweenHandle TweenManager::LocalMoveY(GameObject& object, float y, float duration) {
    return Transform(object, Tween::Kind::LocalY, {0, y, 0}, duration);
}

TweenHandle TweenManager::Scale(GameObject& object, Vec3 target, float duration) {
    return Transform(object, Tween::Kind::LocalScale, target, duration);
}

TweenHandle TweenManager::Float(std::function<float()> get, std::function<void(float)> set,
                                float end, float duration) {
    return To<float>(
        std::move(get), [set = std::move(set)](const float& v) { set(v); }, end, duration);
}

TweenHandle TweenManager::ColorTo(std::function<Color()> get, std::function<void(const Color&)> set,
                                  Color end, float duration) {
    return To<Color>(std::move(get), std::move(set), end, duration);
}

void TweenManager::Advance(float dt, TweenUpdate mode) {
    // Callbacks may add tweens; those wait for the next advance.
    // The list only grows meanwhile (KillAll marks, see there), so each tween stays alive
    // through its own step without a handle of its own.
    const size_t count = tweens_.size();
    ++advancing_;
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        Tween* tween = tweens_[i].get();
        if (tween->alive_ && tween->mode_ == mode) tween->Step(dt);
    }
    --advancing_;
    if (advancing_ == 0) std::erase_if(tweens_, [](const TweenHandle& t) { return !t->alive_; });
}

void TweenManager::KillTargets(const std::vector<GameObject*>& objects) {
    for (auto& t : tweens_)
        if (t->target_ && std::find(objects.begin(), objects.end(), t->target_) != objects.end())
            t->alive_ = false;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->alive_ = false;
    if (advancing_ == 0) tweens_.clear();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const TweenHandle& t) { return t->alive_; }));
}

}  // namespace engine

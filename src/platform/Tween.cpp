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
        if (!started_ && begin_) begin_();
        started_ = true;
        apply_(1.0f);
        Finish();
        return;
    }
    alive_ = false;
}

void Tween::Step(float dt) {
    if (!started_) {
        started_ = true;
        if (begin_) begin_();
    }
    elapsed_ += dt;
    // Summed float steps fall an ulp or two short of a duration that is a whole number of
    // steps (ten physics steps of 0.02 s add up to just under 0.2 s): such a tween still ends
    // on its last step, not one step late.
    float t = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    if (t >= 1.0f - 1e-6f) t = 1.0f;
    apply_(t >= 1.0f ? 1.0f : Evaluate(ease_, t));
    if (onUpdate_) onUpdate_();
    if (t >= 1.0f) Finish();
}

void Tween::Finish() {
    alive_ = false;
    if (auto done = std::move(onComplete_)) done();
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(tween);
    return tween;
}

TweenHandle TweenManager::Move(GameObject& object, Vec3 target, float duration) {
    GameObject* o = &object;
    auto t = To<Vec3>([o] { return o->Position(); }, [o](const Vec3& v) { o->SetPosition(v); },
                      target, duration);
    t->SetTarget(o);
    return t;
}

TweenHandle TweenManager::LocalMoveY(GameObject& object, float y, float duration) {
    GameObject* o = &object;
    auto t = Float([o] { return o->localPosition.y; }, [o](float v) { o->localPosition.y = v; }, y,
                   duration);
    t->SetTarget(o);
    return t;
}

TweenHandle TweenManager::Scale(GameObject& object, Vec3 target, float duration) {
    GameObject* o = &object;
    auto t = To<Vec3>([o] { return o->localScale; }, [o](const Vec3& v) { o->localScale = v; },
                      target, duration);
    t->SetTarget(o);
    return t;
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
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        TweenHandle tween = tweens_[i];
        if (tween->alive_ && tween->mode_ == mode) tween->Step(dt);
    }
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->alive_; });
}

void TweenManager::KillTargets(const std::vector<GameObject*>& objects) {
    for (auto& t : tweens_)
        if (t->target_ && std::find(objects.begin(), objects.end(), t->target_) != objects.end())
            t->alive_ = false;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->alive_ = false;
    tweens_.clear();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const TweenHandle& t) { return t->alive_; }));
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.hpp"

namespace engine {

class GameObject;

enum class TweenUpdate { Frame, Physics };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };

float Evaluate(Ease ease, float t);

/// One animation of a value towards a target over a duration. The start value is read at the
/// first step, so a tween chained in a completion callback starts from where things are then.
class Tween {
public:
    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& SetUpdate(TweenUpdate mode) {
        mode_ = mode;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> fn) {
        onUpdate_ = std::move(fn);
        return *this;
    }
    /// The tween dies with this object (destroyed objects never get a late write).
    Tween& SetTarget(const GameObject* target) {
        target_ = target;
        return *this;
    }
    /// Stops the tween where it is; with `complete` it jumps to the end first and runs the
    /// completion callback.
    void Kill(bool complete = false);
    bool IsActive() const { return alive_; }
    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }

private:
    friend class TweenManager;
    // What the tween moves: a value through begin_ and apply_, or an object's transform,
    // written directly (most tweens move an object, every step they run).
    enum class Kind : uint8_t { Value, Position, LocalY, LocalScale };
    void Step(float dt);
    void Begin();
    void Apply(float t);
    void Finish();

    std::function<void()> begin_;
    std::function<void(float)> apply_;
    Kind kind_ = Kind::Value;
    GameObject* object_ = nullptr;
    Vec3 from_, to_;  // of an object's transform (LocalY: y only)
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    const GameObject* target_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    TweenUpdate mode_ = TweenUpdate::Frame;
    bool started_ = false;
    bool alive_ = true;
};

using TweenHandle = std::shared_ptr<Tween>;

/// Runs the scene's tweens, per frame or per physics step.
class TweenManager {
public:
    /// Generic value tween from the value `get` returns at the first step to `end`.
    template <class T>
    TweenHandle To(std::function<T()> get, std::function<void(const T&)> set, T end,
                   float duration);

    /// World position of `object` to `target`.
    TweenHandle Move(GameObject& object, Vec3 target, float duration);
    /// Local y of `object`.
    TweenHandle LocalMoveY(GameObject& object, float y, float duration);
    TweenHandle Scale(GameObject& object, Vec3 target, float duration);
    TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float end,
                      float duration);
    TweenHandle ColorTo(std::function<Color()> get, std::function<void(const Color&)> set,
                        Color end, float duration);

    void Advance(float dt, TweenUpdate mode);
    void KillTargets(const std::vector<GameObject*>& objects);
    void KillAll();
    int ActiveCount() const;

private:
    TweenHandle Add(std::shared_ptr<Tween> tween);
    TweenHandle Transform(GameObject& object, Tween::Kind kind, Vec3 target, float duration);
    std::vector<TweenHandle> tweens_;
    int advancing_ = 0;  // Advance calls under way: KillAll then only marks the tweens dead
};

template <class T>
TweenHandle TweenManager::To(std::function<T()> get, std::function<void(const T&)> set, T end,
                             float duration) {
    auto tween = std::make_shared<Tween>();
    auto from = std::make_shared<T>();
    tween->duration_ = duration;
    tween->begin_ = [get, from] { *from = get(); };
    tween->apply_ = [set, from, end](float t) { set(t >= 1.0f ? end : Lerp(*from, end, t)); };
    return Add(std::move(tween));
}

}  // namespace engine

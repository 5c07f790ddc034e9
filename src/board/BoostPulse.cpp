/*
 * Pulses an object's scale and its sprite's alpha. Awake records the base look and each frame is
 * computed from that base, not from the previous frame, so changes don't accumulate.
 */
#include "board/BoostPulse.hpp"

#include <cmath>

#include "platform/Scene.hpp"

void BoostPulse::Awake() {
    shape_ = gameObject().GetComponent<engine::SpriteRenderer>();
    if (shape_) baseAlpha_ = shape_->color.a;
    baseScale_ = gameObject().localScale;
}

void BoostPulse::OnEnable() {
    // Every showing starts on its first beat, so a pooled copy does not jump in mid-beat.
    startedAt_ = scene().Time();
    Update();
}

float BoostPulse::Phase() const {
    if (period <= 0) return 0;
    const double t = std::fmod(scene().Time() - startedAt_, double(period)) / period;
    // The cosine eases both ends: a quarter of the period gives 0.5, half gives 1, and the end is
    // back at 0 without a jump.
    return 0.5f - 0.5f * static_cast<float>(std::cos(t * 2 * 3.14159265358979));
}

void BoostPulse::Update() {
    if ((still && still()) || period <= 0) {
        Apply(steadyScale, steadyAlpha);
        return;
    }
    const float k = Phase();
    Apply(scaleFrom + (scaleTo - scaleFrom) * k, alphaFrom + (alphaTo - alphaFrom) * k);
}

void BoostPulse::Apply(float scale, float alpha) {
    gameObject().localScale = {baseScale_.x * scale, baseScale_.y * scale, baseScale_.z};
    if (shape_) shape_->color.a = baseAlpha_ * alpha;
}

/*
 * Handles a ball landing on a slot and the slot's temporary jackpot state. A landing multiplies
 * the ball's value, raises `paid` and then starts a dip made of two chained tweens, with
 * `isAnimate` set until the second ends. A jackpot stores the slot's colour and multiplier, shows
 * its own, and puts the stored ones back when it finishes.
 */
#include "core/XButton.hpp"

#include <fmt/format.h>

#include "core/Money.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

std::string MultiplierLabel(float value) { return fmt::format("{}x", value); }

void XButton::SetXValue(float value, float pitch) {
    xValue = value;
    pitchValues = pitch;
    if (text) text->text = MultiplierLabel(value);
}

void XButton::SetColor(engine::Color color) {
    // Alpha 100, not 1: the body is drawn fully opaque whatever the list says.
    if (renderer) renderer->color = {color.r, color.g, color.b, 100};
}

void XButton::Animation(const BigInt& value, bool isGolden) { Animation(value, isGolden, xValue); }

void XButton::Animation(const BigInt& value, bool isGolden, float multiplier, bool keptByStake) {
    const BigInt payout = MultiplyWithFixedPoint(value, multiplier);
    paid.Raise(*this, value, payout, multiplier, isGolden, keptByStake);
    // Checked only after `paid` is raised, so a ball that lands during a dip is still paid.
    if (isAnimate || !animationTransform) return;
    isAnimate = true;
    engine::GameObject* dip = animationTransform;
    auto& tweens = scene().Tweens();
    tweens.LocalMoveY(*dip, -0.6f, 0.25f)->OnComplete([this, dip, &tweens] {
        tweens.LocalMoveY(*dip, 0.0f, 0.25f)->OnComplete([this] { isAnimate = false; });
    });
}

// Needs JackPotFinish before the next trigger: a second one would store the jackpot's own colour
// and multiplier as the ones to restore.
void XButton::JackPotTrigger(float xValues, engine::Color color) {
    isJackPot = true;
    if (renderer) {
        saveColor = renderer->color;
        renderer->color = {color.r, color.g, color.b, 100};
    }
    saveXValue = xValue;
    xValue = xValues;
    SetXValue(xValues, pitchValues);
}

void XButton::JackPotFinish() {
    isJackPot = false;
    SetXValue(saveXValue, pitchValues);
    SetColor(saveColor);
}

void XButton::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(renderer, map);
    engine::RemapRef(text, map);
    engine::RemapRef(animationTransform, map);
}

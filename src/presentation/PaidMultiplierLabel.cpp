/*
 * Shows a rising, fading multiplier over a slot when a landing paid something other than the
 * slot's own value, and stays out of the way otherwise.
 */
#include "presentation/PaidMultiplierLabel.hpp"

#include "core/XButton.hpp"
#include "platform/Scene.hpp"

void PaidMultiplierLabel::Landed(const XButton& slot, float multiplier) {
    if (!text || multiplier == slot.xValue) return;
    engine::GameObject& label = text->gameObject();
    // Position and colour are remembered once, before the first tween changes them; read later,
    // they could be a half-risen, half-faded state.
    if (!homeKnown_) {
        home_ = label.localPosition;
        color_ = text->color;
        homeKnown_ = true;
    }
    if (tween_) tween_->Kill();  // the latest landing's multiplier, rising afresh
    text->text = MultiplierLabel(multiplier);
    text->color = color_;
    label.localPosition = home_;
    label.SetActive(true);
    auto progress = std::make_shared<float>(0.0f);
    engine::Text* shown = text;
    const engine::Vec3 home = home_;
    const engine::Color color = color_;
    const float up = rise;
    tween_ = scene().Tweens().Float(
        [progress] { return *progress; },
        [progress, shown, home, color, up](float t) {
            *progress = t;
            // With a rise of 0.6, halfway through (t = 0.5) the label is 0.3 up and still at 75%
            // of its alpha, since the fade follows t squared.
            shown->gameObject().localPosition = {home.x, home.y + up * t, home.z};
            shown->color = {color.r, color.g, color.b, color.a * (1 - t * t)};
        },
        1.0f, seconds);
    tween_->SetTarget(&gameObject()).OnComplete([shown] { shown->gameObject().SetActive(false); });
}

bool PaidMultiplierLabel::Showing() const { return text && text->gameObject().ActiveSelf(); }

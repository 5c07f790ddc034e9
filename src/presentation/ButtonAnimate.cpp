/*
 * Plays a scale tween down and back on each press, through a listener that Start adds to the
 * button on the same object.
 */
#include "presentation/ButtonAnimate.hpp"

#include "platform/Scene.hpp"

void ButtonAnimate::Start() {
    button = gameObject().GetComponent<engine::Button>();
    if (button) button->AddListener([this] { AnimTrigger(); });
}

void ButtonAnimate::AnimTrigger() {
    engine::GameObject& self = gameObject();
    auto& tweens = scene().Tweens();
    const engine::Vec3 back = defaultScale;
    if (!light) {
        tweens.Scale(self, animScale, 0.15f)->OnComplete([&self, &tweens, back] {
            tweens.Scale(self, back, 0.05f);
        });
        return;
    }
    // Both halves of the previous press are stopped first, or an old spring back would pull
    // against the new dip.
    if (down_) down_->Kill();
    if (back_) back_->Kill();
    const float s = lightPress.scale, backTime = lightPress.back;
    down_ = tweens.Scale(self, {s, s, s}, lightPress.down);
    down_->OnComplete(
        [this, &self, &tweens, back, backTime] { back_ = tweens.Scale(self, back, backTime); });
}

#include "presentation/ButtonAnimate.hpp"

#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

void ButtonAnimate::Start() {
    button = gameObject().GetComponent<engine::Button>();
    if (button) button->AddListener([this] { AnimTrigger(); });
}

void ButtonAnimate::AnimTrigger() {
    engine::GameObject& self = gameObject();
    auto& tweens = scene().Tweens();
    const engine::Vec3 back = defaultScale;
    tweens.Scale(self, animScale, 0.15f)->OnComplete([&self, &tweens, back] { tweens.Scale(self, back, 0.05f); });
}

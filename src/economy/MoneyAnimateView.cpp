#include "economy/MoneyAnimateView.hpp"

#include "foundation/Extension.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

void MoneyAnimateView::AnimateTrigger(engine::GameObject& start, engine::GameObject& end, const std::string& currency,
                                      engine::Color color) {
    engine::GameObject& self = gameObject();
    if (text) text->text = currency;
    self.SetPosition(start.Position());
    if (text) text->color = color;
    Misc::Extension::Show(self);

    auto& tweens = scene().Tweens();
    tweens.Move(self, end.Position(), 0.7f)->OnComplete([&self] {
        if (auto* pools = Managers_Controllers::PoolManager::Instance()) pools->ObjectEnqueue(self);
    });
    // The zero-length tween puts the scale at the start's as the pop begins, whatever scale the
    // pooled text came back with; the swell then starts from there in the same step.
    engine::GameObject* startPoint = &start;
    tweens.Scale(self, start.localScale, 0.0f);
    tweens.Scale(self, {1.5f, 1.5f, 1.5f}, 0.35f)->OnComplete([&self, &tweens, startPoint] {
        tweens.Scale(self, startPoint->localScale, 0.3f);
    });
}

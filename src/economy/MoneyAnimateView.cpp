#include "economy/MoneyAnimateView.hpp"

#include "foundation/Extension.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

void MoneyAnimateView::AnimateTrigger(engine::GameObject& start, engine::GameObject& end,
                                      const std::string& currency, engine::Color color) {
    engine::GameObject& self = gameObject();
    if (text) text->text = currency;
    // Texts started close together take the next lane; a quiet moment starts again at lane 0.
    static double lastStart = -1e9;
    static std::size_t lane = 0;
    const double now = scene().Clock().time;
    lane = (now - lastStart < laneWindow && !lanes.empty()) ? (lane + 1) % lanes.size() : 0;
    lastStart = now;
    engine::Vec3 from = start.Position();
    if (!lanes.empty()) from = {from.x + lanes[lane].x, from.y + lanes[lane].y, from.z};
    self.SetPosition(from);
    if (text) text->color = color;
    Misc::Extension::Show(self);
    if (text && fadeFrom < 0.7f) {
        engine::Text* shown = text;
        const engine::Color faded{color.r, color.g, color.b, 0};
        const float fadeTime = 0.7f - fadeFrom;
        scene()
            .Tweens()
            .Float([] { return 0.0f; }, [](float) {}, 1.0f, fadeFrom)
            ->OnComplete([this, shown, faded, fadeTime] {
                scene().Tweens().ColorTo([shown] { return shown->color; },
                                         [shown](const engine::Color& c) { shown->color = c; },
                                         faded, fadeTime);
            });
    }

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

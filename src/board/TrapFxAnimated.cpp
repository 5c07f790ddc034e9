/*
 * Moves the effect to the hit, grows it to 1.6 in 0.22 s, shrinks it to 1 in 0.11 s and then
 * queues it for reuse.
 */
#include "board/TrapFxAnimated.hpp"

#include "foundation/PoolManager.hpp"
#include "platform/Tween.hpp"

void TrapFxAnimated::ActiveFx(engine::Vec3 pos) {
    engine::GameObject& fx = gameObject();
    fx.SetPosition(pos);
    fx.SetActive(true);
    auto& tweens = scene().Tweens();
    tweens.Scale(fx, animScale, 0.22f)->OnComplete([&fx, &tweens, this] {
        // Started from the first tween's completion so the two never write the scale together; the
        // effect goes back to the pool at normal size.
        tweens.Scale(fx, defaultScale, 0.11f)->OnComplete([&fx] {
            if (auto* pools = Managers_Controllers::PoolManager::Instance())
                pools->ObjectEnqueue(fx);
        });
    });
}

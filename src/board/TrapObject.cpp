/*
 * Runs a trap's golden period and its answer to a ball's touch. GoldenTrigger saves the plain
 * colour, borrows a glow and starts the timer; EndGolden undoes this, called either by the timer
 * or when the trap is disabled, whichever comes first. The glow and the hit effect both come from
 * the shared pool.
 */
#include "board/TrapObject.hpp"

#include "board/GameManager.hpp"
#include "board/TrapFxAnimated.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "foundation/BetterWaitForSeconds.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Scene.hpp"

void TrapObject::Awake() {
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (spriteRenderer) sceneColor_ = spriteRenderer->color;
}

void TrapObject::GoldenTrigger() {
    if (isGolden) return;  // one glow and one period per trap
    // Read again in case the colour changed since Awake. The check above keeps gold from being
    // saved as the plain colour.
    if (spriteRenderer) sceneColor_ = spriteRenderer->color;
    // Set before the glow is fetched, so the trap is golden for its full period even when no glow
    // can be had.
    isGolden = true;
    goldenUntil_ = scene().Time() + kGoldenSeconds;
    GameManager* gm = GameManager::Instance();
    auto* pools = Managers_Controllers::PoolManager::Instance();
    if (gm && gm->goldenGlowFx && pools) {
        goldenobj = pools->SpawnFromPool(gm->goldenGlowFx->name);
        if (goldenobj) {
            goldenobj->SetPosition(gameObject().Position());
            goldenobj->SetActive(true);
        }
    }
    if (spriteRenderer)
        if (Spawner* spawner = Spawner::Instance()) spriteRenderer->color = spawner->GoldColor();
    StartCoroutine(GoldenPeriod());
}

engine::Routine TrapObject::GoldenPeriod() {
    co_await Controllers::BetterWaitForSeconds::Wait(kGoldenSeconds);
    EndGolden();
}

void TrapObject::EndGolden() {
    // Makes a second call harmless, for example when the trap is disabled after its period has run
    // out.
    if (!isGolden) return;
    isGolden = false;
    if (spriteRenderer) spriteRenderer->color = sceneColor_;
    if (goldenobj) {
        if (auto* pools = Managers_Controllers::PoolManager::Instance())
            pools->ObjectEnqueue(*goldenobj);
        else
            goldenobj->SetActive(false);
        // Once queued, the glow may be lent to another trap, so this one must not keep hold of it.
        goldenobj = nullptr;
    }
}

void TrapObject::OnDisable() {
    // A hidden layout's traps are plain again at once (their period does not run on), keep the
    // scene's colour for when the layout comes back, and their glow leaves the board with them.
    EndGolden();
}

void TrapObject::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.other || gameObject().tag != "Trap") return;
    Ball* ball = collision.other->GetComponent<Ball>();
    // A landed ball has already been paid for, so its value must not be raised any more.
    if (!ball || ball->HasLanded()) return;
    // The trap stays golden afterwards, so it can turn many balls golden within one period; a ball
    // that is golden already ignores the call.
    if (isGolden) ball->GoldenCollect();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->trapFx)
        if (auto* pools = Managers_Controllers::PoolManager::Instance())
            if (engine::GameObject* fx = pools->SpawnFromPool(gm->trapFx->name))
                if (auto* pop = fx->GetComponent<TrapFxAnimated>())
                    pop->ActiveFx(gameObject().Position());
}

/*
 * Gives a line its random factor, brings in extra balls when one enters, and flashes to show the
 * result. EnableXLine picks the factor, OnTriggerEnter2D uses it for each ball, and DisableXLine
 * puts colour and label back before hiding. The flash handle is shared by both halves of the
 * animation, so stopping it works in either half.
 */
#include "board/XLine.hpp"

#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"

void XLine::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    // Every flash returns to this colour, not to the one it started from, so a flash cut short
    // leaves no tint behind.
    if (spriteRenderer) saveColor = spriteRenderer->color;
}

void XLine::EnableXLine() {
    gameObject().SetActive(true);
    selectedX = spawnXArray[engine::Random::Range(0, static_cast<int>(spawnXArray.size()))];
    if (lineText) lineText->text = "x" + std::to_string(selectedX);
}

void XLine::DisableXLine() {
    // The tween must stop first, or it could write its own colour over the one restored below.
    if (flash_) flash_->Kill();
    flash_.reset();
    if (spriteRenderer) spriteRenderer->color = saveColor;
    if (lineText) lineText->text = "x" + std::to_string(selectedX);
    gameObject().SetActive(false);
}

void XLine::AnimationTrigger() { Flash({1, 1, 1, 1}, false); }

void XLine::Flash(engine::Color to, bool full) {
    if (!spriteRenderer) return;
    // One flash at a time: a storm of entries restarts it instead of piling tweens up.
    if (flash_) flash_->Kill();
    if (lineText) lineText->text = full ? fullText : "x" + std::to_string(selectedX);
    engine::SpriteRenderer* body = spriteRenderer;
    auto& tweens = scene().Tweens();
    auto get = [body] { return body->color; };
    auto set = [body](const engine::Color& c) { body->color = c; };
    flash_ = tweens.ColorTo(get, set, to, 0.2f);
    flash_->SetTarget(&gameObject()).OnComplete([this, get, set, &tweens] {
        // Keeps the way back in the same handle, so a new flash or DisableXLine can stop this half
        // too.
        flash_ = tweens.ColorTo(get, set, saveColor, 0.2f);
        flash_->SetTarget(&gameObject()).OnComplete([this] {
            // The label changes back only at the end, so the full text stays readable through both
            // halves, 0.4 s in all.
            if (lineText) lineText->text = "x" + std::to_string(selectedX);
        });
    });
}

void XLine::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* ball = other.gameObject().GetComponent<Ball>();
    if (!ball || ball->HasLanded() || !spawnPos1 || !spawnPos2) return;
    Spawner* spawner = Spawner::Instance();
    // The entering ball counts as one of the factor: x5 asks for 4 more. If only 3 fit, the line
    // shows the full flash although 3 were added.
    const int wanted = selectedX - 1;
    // Without a spawner nothing is added, and since the smallest factor is 2 this also ends in the
    // full flash.
    const int added = spawner ? spawner->XSpawn(*ball, wanted, *spawnPos1, *spawnPos2) : 0;
    // Near the cap the line adds as many balls as fit and says so with a flash of its own.
    if (added >= wanted)
        AnimationTrigger();
    else
        Flash(fullColor, true);
}

// A new pointer to one of the line's own parts needs an entry here too, or it is not passed
// through the clone map.
void XLine::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(spriteRenderer, map);
    engine::RemapRef(spawnPos1, map);
    engine::RemapRef(spawnPos2, map);
    engine::RemapRef(lineText, map);
}

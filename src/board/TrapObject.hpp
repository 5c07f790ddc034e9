#pragma once

#include "platform/GameObject.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/SpriteRenderer.hpp"

/// One trap among the pins (its object is tagged "Trap"). Every ball that touches it pops the
/// pooled trap-hit effect on it; while golden, a plain ball that touches it becomes golden.
class TrapObject : public engine::ComponentBase<TrapObject> {
public:
    static constexpr float kGoldenSeconds = 60;  // game time a trap stays golden

    bool isGolden = false;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::GameObject* goldenobj = nullptr;

    void Awake() override;
    /// Turns this trap golden for 60 s of game time: the pooled glow on it, the gold colour.
    void GoldenTrigger();
    /// Game time when the golden period ends (meaningful while golden).
    double GoldenUntil() const { return goldenUntil_; }

    void OnDisable() override;
    /// The trap's side of a ball's contact, right after the ball's own: golden first, then the
    /// pop. A ball that has already landed is left alone.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine GoldenPeriod();
    /// Back to plain: the scene's colour, the glow back in its pool at once.
    void EndGolden();

    engine::Color sceneColor_{1, 1, 1, 1};
    double goldenUntil_ = 0;
};

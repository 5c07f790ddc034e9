#pragma once

#include "platform/GameObject.hpp"
#include "platform/Routine.hpp"
#include "platform/ui/SpriteRenderer.hpp"

/// One trap among the pins (its object is tagged "Trap"). While golden, every plain ball that
/// touches it becomes a golden ball.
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

private:
    engine::Routine GoldenPeriod();
    /// Back to plain: the scene's colour, the glow back in its pool at once.
    void EndGolden();

    engine::Color sceneColor_{1, 1, 1, 1};
    double goldenUntil_ = 0;
};

#pragma once

#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"

/// One trap among the pins (its object is tagged "Trap"). While golden, every plain ball that
/// touches it becomes a golden ball.
class TrapObject : public engine::ComponentBase<TrapObject> {
public:
    bool isGolden = false;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::GameObject* goldenobj = nullptr;

    void Awake() override { spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>(); }
    void OnDisable() override {
        // A hidden layout's traps are plain again; their golden period does not run on.
        isGolden = false;
        if (spriteRenderer) spriteRenderer->color = engine::Color::White();
    }
};

#pragma once

#include <array>

#include "platform/Tween.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

/// One multiplier line across the board (a trigger area balls fall through). While shown it
/// carries a factor from x2 to x8: every ball that enters it brings factor - 1 more balls worth
/// that ball's value into play just below it, and the line flashes.
class XLine : public engine::ComponentBase<XLine> {
public:
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::GameObject* spawnPos1 = nullptr;  // extra balls start between these two x,
    engine::GameObject* spawnPos2 = nullptr;  // at the height of the first
    const std::array<int32_t, 7> spawnXArray{2, 3, 4, 5, 6, 7, 8};
    engine::Text* lineText = nullptr;
    int32_t selectedX = 2;
    engine::Color saveColor{1, 1, 1, 1};
    /// Flash colour and label when the balls in play are at their cap and the line adds none.
    engine::Color fullColor{1, 0.3f, 0.35f, 1};
    std::string fullText = "MAX";

    void Awake() override;
    /// Shows the line with a fresh random factor.
    void EnableXLine();
    void DisableXLine();
    /// A flash: to white in 0.2 s, back in 0.2 s.
    void AnimationTrigger();

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Flash(engine::Color to, bool full);
    engine::TweenHandle flash_;
};

#pragma once

#include <string>

#include "platform/ui/Text.hpp"

/// A flying payout text (pooled): pops up at the start point, swells and shrinks once, flies
/// to the end point in 0.7 s and goes back to its pool.
class MoneyAnimateView : public engine::ComponentBase<MoneyAnimateView> {
public:
    engine::Text* text = nullptr;

    void AnimateTrigger(engine::GameObject& start, engine::GameObject& end, const std::string& currency,
                        engine::Color color);
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(text, map); }
};

#pragma once

#include <string>
#include <vector>

#include "platform/ui/Text.hpp"

/// A flying payout text (pooled): pops up at the start point, swells and shrinks once, flies
/// to the end point in 0.7 s and goes back to its pool. In fast play texts that start close
/// together take the next of a few lanes beside the start point, and every text fades over the
/// last part of its flight, so payouts never pile up into one blot over the coin.
class MoneyAnimateView : public engine::ComponentBase<MoneyAnimateView> {
public:
    engine::Text* text = nullptr;
    /// Offsets of the lanes from the start point (canvas units); empty: all from the start.
    std::vector<engine::Vec3> lanes;
    float laneWindow = 0.25f;  // seconds after a start in which the next text takes another lane
    float fadeFrom = 0.45f;    // seconds into the flight when the fade begins

    void AnimateTrigger(engine::GameObject& start, engine::GameObject& end,
                        const std::string& currency, engine::Color color);
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(text, map); }
};

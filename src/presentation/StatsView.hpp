#pragma once

#include <cstdint>
#include <vector>

#include "presentation/PlayStats.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SlotHeat.hpp"

/// The strip of the last multipliers hit (each in its slot's heat colour) and the small stats
/// panel (drops, staked, paid, biggest win, profit since the game started), which the player
/// opens and closes with its button. Redraws only when something changed.
class StatsView : public engine::ComponentBase<StatsView> {
public:
    PlayStats stats;
    std::vector<engine::Image*> chips;  // newest first
    std::vector<engine::Text*> chipTexts;
    engine::GameObject* panel = nullptr;  // the collapsible panel
    engine::Text* drops = nullptr;
    engine::Text* staked = nullptr;
    engine::Text* paid = nullptr;
    engine::Text* biggest = nullptr;
    engine::Text* profit = nullptr;
    SlotHeat::Ramp ramp;
    engine::Color profitUp{0.4f, 0.95f, 0.5f, 1};
    engine::Color profitDown{1, 0.45f, 0.45f, 1};

    void Dropped(const BigInt& bet);
    void Landed(const BigInt& payout, float multiplier);
    void Toggle();
    bool Open() const { return panel && panel->ActiveSelf(); }
    void Start() override { Redraw(); }
    void LateUpdate() override;

private:
    void Redraw();
    bool dirty_ = true;
    // The multiplier each chip's text shows: the recent list mostly moves by one a landing, so
    // a chip's label is written again only when its multiplier changed.
    struct ChipLabel {
        bool written = false;
        uint32_t bits = 0;  // of the multiplier: -0 and 0 read apart ("-0x")
    };
    std::vector<ChipLabel> chipLabels_;
};

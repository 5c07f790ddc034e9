#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/RiskManager.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "presentation/PaidMultiplierLabel.hpp"
#include "support/BuiltGame.hpp"

namespace {

/// The slot each ball lands in, in landing order (sits on the ball template after the Ball).
std::vector<const XButton*>* g_slots = nullptr;
/// What the slot's paid-multiplier label reads right after each landing ("" while hidden).
std::vector<std::string>* g_paid = nullptr;

class SlotWatch : public engine::ComponentBase<SlotWatch> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        auto* slot = collision.other ? collision.other->GetComponent<XButton>() : nullptr;
        if (!slot || !g_slots || landed_) return;
        landed_ = true;
        g_slots->push_back(slot);
        if (!g_paid) return;
        const auto* label = slot->gameObject().GetComponent<PaidMultiplierLabel>();
        g_paid->push_back(label && label->Showing() ? label->text->text : "");
    }

private:
    bool landed_ = false;
};

}  // namespace

// Balls bought on HIGH that land after the player pressed LOW (and extra balls of a line they
// passed) pay HIGH's multiplier of their slot: the tables steered them for HIGH. The row shows
// LOW's labels meanwhile.
TEST(RiskSwitchPayout, ABallPaysTheRiskItWasDroppedWith) {
    testing_support::BuiltGame built;
    engine::RemoteTuning::SetValuesForTest({{"high_percentage", 60}});
    built.Build([](game::GameScene& g) { g.ballTemplate->AddComponent<SlotWatch>(); });
    if (HasFatalFailure()) return;
    engine::Scene& scene = built.scene;
    game::GameScene& game = built.game;
    engine::Random::Seed(11);
    std::vector<const XButton*> slots;
    std::vector<std::string> paid;
    g_slots = &slots;
    g_paid = &paid;

    game.lines->XLineCollect();
    for (XLine* line : game.lines->selected) line->selectedX = 2;
    const BigInt bet(100);
    const BigInt before = game.wallet->money;
    for (int drop = 0; drop < 30; ++drop) {
        game.risk->High();
        game.spawner->Spawn(bet);
        game.wallet->SubtractMoney(bet);
        game.risk->Low();  // at once, while the ball falls
        scene.RunFor(0.2f, 1.0f / 60);
    }
    scene.RunFor(30.0f, 1.0f / 60);
    g_slots = nullptr;
    g_paid = nullptr;
    engine::RemoteTuning::Clear();

    ASSERT_EQ(game.spawner->BallsInPlay(), 0);
    ASSERT_GT(slots.size(), 30u) << "lines added balls";
    const std::vector<float>& high = built.assets->slots[0].high;  // 9 slots
    const std::vector<float>& low = built.assets->slots[0].low;
    BigInt expected(0);
    int told = 0;
    ASSERT_EQ(paid.size(), slots.size());
    for (size_t k = 0; k < slots.size(); ++k) {
        const XButton* slot = slots[k];
        const auto index = std::find(game.row->xButtons.begin(), game.row->xButtons.end(), slot) -
                           game.row->xButtons.begin();
        ASSERT_LT(index, 9);
        expected = expected + MultiplyWithFixedPoint(bet, high[index]);
        // The landing shows what it paid over the slot whenever that is not the slot's label.
        const bool differs = high[index] != low[index];
        EXPECT_EQ(paid[k], differs ? MultiplierLabel(high[index]) : "") << k;
        told += differs;
    }
    EXPECT_GT(told, 0) << "some landings paid another multiplier than the label";
    EXPECT_EQ(game.wallet->money - before + BigInt(30) * bet, expected);
    EXPECT_EQ(game.row->xButtons[0]->text->text, MultiplierLabel(built.assets->slots[0].low[0]))
        << "the row shows LOW";
}

// The paid label rises from the slot and fades out, then hides; a landing that pays the
// slot's own label shows nothing.
TEST(RiskSwitchPayout, ThePaidLabelRisesFadesAndHides) {
    testing_support::BuiltGame built;
    built.Build();
    if (HasFatalFailure()) return;
    engine::Scene& scene = built.scene;
    game::GameScene& game = built.game;
    XButton& slot = *game.row->xButtons[4];
    auto* label = slot.gameObject().GetComponent<PaidMultiplierLabel>();
    ASSERT_NE(label, nullptr);
    label->Landed(slot, slot.xValue);
    EXPECT_FALSE(label->Showing());
    label->Landed(slot, 0.2f);
    ASSERT_TRUE(label->Showing());
    EXPECT_EQ(label->text->text, "0.2x");
    const float startY = label->text->gameObject().Position().y;
    const float startAlpha = label->text->color.a;
    scene.RunFor(label->seconds / 2, 1.0f / 60);
    EXPECT_GT(label->text->gameObject().Position().y, startY + 0.1f);
    EXPECT_LT(label->text->color.a, startAlpha);
    scene.RunFor(label->seconds, 1.0f / 60);
    EXPECT_FALSE(label->Showing());
    label->Landed(slot, 0.2f);  // the next one starts from the slot again
    EXPECT_NEAR(label->text->gameObject().Position().y, startY, 1e-4f);
    EXPECT_EQ(label->text->color.a, startAlpha);
}

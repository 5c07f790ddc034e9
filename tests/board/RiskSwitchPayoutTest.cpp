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
#include "support/TempDataDir.hpp"

namespace {

/// The slot each ball lands in, in landing order (sits on the ball template after the Ball).
std::vector<const XButton*>* g_slots = nullptr;

class SlotWatch : public engine::ComponentBase<SlotWatch> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        auto* slot = collision.other ? collision.other->GetComponent<XButton>() : nullptr;
        if (!slot || !g_slots || landed_) return;
        landed_ = true;
        g_slots->push_back(slot);
    }

private:
    bool landed_ = false;
};

}  // namespace

// Balls bought on HIGH that land after the player pressed LOW (and extra balls of a line they
// passed) pay HIGH's multiplier of their slot: the tables steered them for HIGH. The row shows
// LOW's labels meanwhile.
TEST(RiskSwitchPayout, ABallPaysTheRiskItWasDroppedWith) {
    testing_support::TempDataDir data;
    engine::RemoteTuning::SetValuesForTest({{"high_percentage", 60}});
    const auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets);
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, *assets, nullptr);
    game.ballTemplate->AddComponent<SlotWatch>();
    scene.RunFrames(2);
    engine::Random::Seed(11);
    std::vector<const XButton*> slots;
    g_slots = &slots;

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
    engine::RemoteTuning::Clear();

    ASSERT_EQ(game.spawner->BallsInPlay(), 0);
    ASSERT_GT(slots.size(), 30u) << "lines added balls";
    const std::vector<float>& high = assets->slots[0].high;  // 9 slots
    BigInt expected(0);
    for (const XButton* slot : slots) {
        const auto index = std::find(game.row->xButtons.begin(), game.row->xButtons.end(), slot) -
                           game.row->xButtons.begin();
        ASSERT_LT(index, 9);
        expected = expected + MultiplyWithFixedPoint(bet, high[index]);
    }
    EXPECT_EQ(game.wallet->money - before + BigInt(30) * bet, expected);
    EXPECT_EQ(game.row->xButtons[0]->text->text, MultiplierLabel(assets->slots[0].low[0]))
        << "the row shows LOW";
}

// The top band in the built game, headless: a storm of payouts reads as one running tally
// beside the balance while every payment still starts its own text, and the low-balance
// warning suggests a lower bet only when one exists.
#include <gtest/gtest.h>

#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "presentation/LowBalanceWarning.hpp"
#include "presentation/PayoutTally.hpp"
#include "support/BuiltGame.hpp"

namespace {

class TopBand : public ::testing::Test, protected testing_support::BuiltGame {
protected:
    void SetUp() override { Build(); }
    /// A landing of a 50 ball at `multiplier` in the middle slot, as a real one pays.
    void Land(float multiplier) {
        game.row->xButtons[game.row->boxCount / 2]->Animation(BigInt(50), false, multiplier);
    }
    std::vector<MoneyAnimateView*> PayoutsShown() {
        std::vector<MoneyAnimateView*> shown;
        for (const auto& object : scene.Objects())
            if (auto* view = object->GetComponent<MoneyAnimateView>(); view && view->Shown())
                shown.push_back(view);
        return shown;
    }
    bool TallyShown() const { return game.tally->text->gameObject().ActiveInHierarchy(); }
};

TEST_F(TopBand, AStormReadsAsOneTallyThatStartsAgainAfterAQuietMoment) {
    ASSERT_NE(game.tally, nullptr);
    Land(2);
    scene.RunFrames(1);
    EXPECT_FALSE(TallyShown()) << "a lone payout has its own text";
    std::size_t mostShown = 0;
    for (int i = 1; i < 40; ++i) {  // 40 landings in 40 frames, each starts its text
        Land(2);
        scene.RunFrames(1);
        mostShown = std::max(mostShown, PayoutsShown().size());
    }
    EXPECT_TRUE(TallyShown());
    EXPECT_EQ(game.tally->text->text, "+4,000 \u00d740");
    EXPECT_GE(mostShown, 2u) << "texts fly side by side";
    EXPECT_LE(mostShown, 3u) << "older texts give up their lane instead of piling up";

    // Landings a little apart still belong to the burst; a quiet moment ends it.
    scene.RunFor(game.tally->quiet * 0.8f);
    Land(1);
    EXPECT_EQ(game.tally->text->text, "+4,050 \u00d741");
    scene.RunFor(game.tally->quiet + game.tally->fade + 0.1f);
    EXPECT_FALSE(TallyShown());
    Land(3);
    Land(3);
    EXPECT_TRUE(TallyShown());
    EXPECT_EQ(game.tally->text->text, "+300 \u00d72") << "a new burst counts from nothing";
}

TEST_F(TopBand, TheLowBalanceWarningSuggestsALowerBetOnlyWhenThereIsOne) {
    auto* warning = game.warning->GetComponent<LowBalanceWarning>();
    ASSERT_NE(warning, nullptr);
    const engine::Text& words = *warning->text;
    engine::GameObject* label = warning->label;
    struct Case {
        int balance, bet;
        bool lowerBet;
    } cases[] = {
        {3000, 400, true},  // 200 is a lower bet
        {3000, 50, false},  // the smallest bet already
        {40, 40, false},    // all in below the smallest bet: halving gives it back
        {4000, 51, true},
    };
    for (const Case& c : cases) {
        game.wallet->money = BigInt(c.balance - 10);
        game.wallet->SaveMoney();
        game.shop->selectedAmount = BigInt(c.bet);
        game.wallet->AddMoney(BigInt(10), 1, false);  // the warning is switched after a payment
        scene.RunFrames(1);
        SCOPED_TRACE(std::to_string(c.balance) + " with a bet of " + std::to_string(c.bet));
        ASSERT_TRUE(game.warning->ActiveInHierarchy());
        EXPECT_FALSE(label->ActiveSelf()) << "the warning takes the label's place";
        EXPECT_EQ(words.text, c.lowerBet ? warning->withLowerBet : warning->withoutLowerBet);
    }
    EXPECT_NE(warning->withLowerBet, warning->withoutLowerBet);
    EXPECT_EQ(warning->withoutLowerBet.find("ower your bet"), std::string::npos);

    game.wallet->AddMoney(BigInt(5000), 1, false);
    scene.RunFrames(1);
    EXPECT_FALSE(game.warning->ActiveInHierarchy());
    EXPECT_TRUE(label->ActiveSelf()) << "the label is back once the balance is healthy";
}

}  // namespace

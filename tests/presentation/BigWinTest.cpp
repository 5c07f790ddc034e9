// Big wins in the built game, headless: each tier celebrates more than the one below, the
// balance counts up with the banner without ever showing more than the wallet holds, and
// reduced motion keeps it all still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/MotionSetting.hpp"
#include "support/BuiltGame.hpp"

namespace {

class BigWin : public ::testing::Test, protected testing_support::BuiltGame {
protected:
    void SetUp() override { Build(); }
    BigWinView& View() { return *game.bigWin; }
    /// A 50 ball landing at `multiple` times its stake.
    void Win(float multiple) {
        // Calls the middle slot's landing directly, so no ball has to fall and the multiple is
        // exactly the one asked for.
        game.row->xButtons[game.row->boxCount / 2]->Animation(BigInt(50), false, multiple);
    }
    /// The balance as the player reads it.
    BigInt ShownBalance() const {
        // Keeps the digits alone, so grouping marks drop out: "1,234" reads as 1234. This relies
        // on the balance being written out in full, since a shortened "2.5K" would read as 25.
        std::string digits;
        for (char c : game.shop->moneyText->text)
            if (c >= '0' && c <= '9') digits += c;
        return BigInt::Parse(digits);
    }
    /// What a frame shows of the celebration.
    struct Seen {
        int coins = 0, rings = 0;
        float dim = 0;
    };
    // Counts what is active in the hierarchy, so a coin under a hidden parent does not count, and
    // dim stays 0 while its object is hidden whatever its alpha.
    Seen Look() {
        Seen seen;
        for (auto* coin : View().coins) seen.coins += coin->ActiveInHierarchy();
        for (auto* ring : View().rings) seen.rings += ring->gameObject().ActiveInHierarchy();
        if (View().dim->gameObject().ActiveInHierarchy()) seen.dim = View().dim->color.a;
        return seen;
    }
};

TEST_F(BigWin, EachTierCelebratesMoreAndTheBalanceCountsUpToTheStoredOne) {
    ASSERT_EQ(View().tiers.size(), 3u);
    // Starts at zero, so even the first tier has to show a coin, a ring and some dimming. Later
    // tiers are measured against the one before, which needs the tiers in rising order.
    Seen before;
    for (std::size_t tier = 0; tier < View().tiers.size(); ++tier) {
        SCOPED_TRACE(View().tiers[tier].title);
        const BigInt start = game.wallet->GetMoney();
        Win(View().tiers[tier].multiple);
        // Read before any frame runs, which proves that the payout does not wait for the
        // animation.
        const BigInt stored = game.wallet->GetMoney();
        ASSERT_GT(stored, start) << "the win is in the wallet at once";
        ASSERT_TRUE(View().Showing());
        Seen most;
        // Coins need not all be in the air in the same frame, so each one is remembered once seen;
        // a count per frame could miss some.
        std::vector<bool> flown(View().coins.size(), false);  // every coin that took off
        BigInt last = 0;
        bool lagged = false;
        while (View().Showing()) {
            scene.RunFrames(1);
            const BigInt shown = ShownBalance();
            EXPECT_LE(shown, stored) << "the balance shows more than the wallet holds";
            EXPECT_GE(shown, last) << "the balance counts down";
            // Without this, a balance that jumped straight to the final amount would pass both
            // checks above.
            lagged |= shown < stored;
            last = shown;
            for (std::size_t i = 0; i < flown.size(); ++i)
                flown[i] = flown[i] || View().coins[i]->ActiveInHierarchy();
            const Seen now = Look();
            // Coins are the total seen so far, while rings and dim are the highest values of a
            // single frame.
            most = {static_cast<int>(std::count(flown.begin(), flown.end(), true)),
                    std::max(most.rings, now.rings), std::max(most.dim, now.dim)};
        }
        EXPECT_TRUE(lagged) << "the balance jumped before the count-up";
        EXPECT_EQ(ShownBalance(), stored);
        EXPECT_EQ(game.wallet->GetMoney(), stored);
        EXPECT_GT(most.coins, before.coins);
        EXPECT_GT(most.rings, before.rings);
        EXPECT_GT(most.dim, before.dim);
        before = most;
    }
}

TEST_F(BigWin, ReducedMotionShowsTheWholeWinAtOnceWithoutCoinsOrRings) {
    // Has to be set before the win, so that the celebration starts with reduced motion.
    Presentation::MotionSetting::SetReduced(true);
    Win(View().tiers.back().multiple);
    const BigInt stored = game.wallet->GetMoney();
    // One frame is all the balance and the banner get to reach their final state.
    scene.RunFrames(1);
    EXPECT_EQ(ShownBalance(), stored);
    EXPECT_EQ(View().banner->localScale.x, 1.0f) << "the banner does not bounce";
    float dim = 0;
    while (View().Showing()) {
        // Looks before stepping, so the frame already run above is checked too.
        const Seen now = Look();
        EXPECT_EQ(now.coins, 0);
        EXPECT_EQ(now.rings, 0);
        dim = std::max(dim, now.dim);
        EXPECT_EQ(ShownBalance(), stored);
        scene.RunFrames(1);
    }
    EXPECT_GT(dim, 0) << "the board still dims, calmly";
    // Compared with the top tier's own dim value, as that is the tier won here: reduced motion
    // must darken the board, but less.
    EXPECT_LT(dim, View().tiers.back().dim);
}

}  // namespace

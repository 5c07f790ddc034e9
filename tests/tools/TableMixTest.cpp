#include <gtest/gtest.h>

#include <cmath>

#include "tools/TableMix.hpp"

namespace {

const GameDifficulty kDifficulty{2.0f, 30};

// A 15-slot board whose free drops spread like a binomial, with the big multipliers at the edges.
tools::MixRequest HighRiskBoard(double target) {
    tools::MixRequest r;
    r.multipliers = {1000, 130, 10, 3, 1.5, 0.3, 0.2, 0.2, 0.2, 0.3, 1.5, 3, 10, 130, 1000};
    for (int k = 0; k < 15; ++k)
        r.natural.push_back(std::tgamma(15.0) / (std::tgamma(k + 1.0) * std::tgamma(15.0 - k)));
    r.percentage = 15;
    r.difficulty = kDifficulty;
    r.targetReturn = target;
    return r;
}

}  // namespace

TEST(TableMix, HighWinsAreWeightedToTheTargetAndEverySlotKeepsARecord) {
    for (double target : {0.80, 0.95, 1.10}) {
        const tools::MixRequest request = HighRiskBoard(target);
        const tools::TableMix mix = tools::MixTable(request);
        SCOPED_TRACE(target);
        EXPECT_TRUE(mix.reached);
        EXPECT_NEAR(mix.expectedReturn, target, 0.01 * target);
        // The counts are what the return was computed from.
        EXPECT_DOUBLE_EQ(mix.expectedReturn,
                         tools::ExpectedReturn(mix.counts, request.multipliers, request.percentage,
                                               request.difficulty));
        for (int count : mix.counts) EXPECT_GE(count, 1);
        // Loss and modest slots keep the natural spread: the centre outnumbers its neighbours.
        EXPECT_GT(mix.counts[7], mix.counts[5]);
        // The big slots stay rarer than the small high ones.
        EXPECT_LT(mix.counts[0], mix.counts[3]);
    }
}

TEST(TableMix, AReturnTheMultipliersCannotGiveIsReportedAsMissed) {
    tools::MixRequest request = HighRiskBoard(0.95);
    request.multipliers = {4, 2, 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 2, 4};
    request.targetReturn = 3.0;
    const tools::TableMix mix = tools::MixTable(request);
    EXPECT_FALSE(mix.reached);
    EXPECT_LT(mix.expectedReturn, 1.0);
}

TEST(TableMix, ExpectedReturnFollowsTheGamesKindsAndAnEmptyKindPaysNothing) {
    // 10% win, 30% of wins high: 0.9 x 0.5 + 0.1 x (0.7 x 1.5 + 0.3 x 10) = 0.855
    const std::vector<BallSave> table = {{0.1f, 0.5f}, {0.2f, 0.5f}, {0.3f, 1.5f}, {0.4f, 10}};
    EXPECT_NEAR(tools::ExpectedReturn(table, 10, kDifficulty), 0.855, 1e-6);
    // No high records: the high wins drop no ball and the bet is gone.
    const std::vector<BallSave> noHigh = {{0.1f, 0.5f}, {0.3f, 1.5f}};
    EXPECT_NEAR(tools::ExpectedReturn(noHigh, 10, kDifficulty), 0.9 * 0.5 + 0.1 * 0.7 * 1.5, 1e-6);
    // XValue at 1: every win is either high (>= 1) or nothing modest.
    EXPECT_NEAR(tools::ExpectedReturn(table, 100, GameDifficulty{1.0f, 0}), 0.0, 1e-9);
}

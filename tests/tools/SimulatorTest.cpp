/*
 * Runs the Simulator component through scene frames, as opposed to calling its steps, and checks
 * the lines it logs at Error level for the low, mid and high levels. SetUp leaves the object
 * inactive so that a test can change tables, wallet and percentages first; Run then activates it
 * and collects the lines. Expected texts are compared character by character, including the
 * differences between levels.
 */
#include <gtest/gtest.h>

#include "platform/kit/RemoteTuning.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "support/LogCapture.hpp"
#include "tools/Simulator.hpp"

using engine::LogLevel;
using testing_support::LogCapture;

namespace {
std::string Table(std::vector<BallSave> saves) {
    SaveBallSpawnAndBox t;
    t.BallSaves = std::move(saves);
    return t.ToJson();
}

struct SimFixture : ::testing::Test {
    engine::Scene scene;
    Simulator* sim = nullptr;
    LogCapture log;

    void SetUp() override {
        engine::RemoteTuning::Clear();
        engine::Random::Seed(11);
        auto& o = scene.CreateObject("Simulator");
        o.SetActive(false);
        sim = &o.AddComponent<Simulator>();
        // 9 slots: losses at 0.5, modest wins at 1.5, high wins at 10.
        const std::string table =
            Table({{0.1f, 0.5f}, {0.2f, 0.5f}, {0.3f, 1.5f}, {0.4f, 10.0f}, {0.5f, 0.5f}});
        sim->low = sim->mid = sim->high = std::vector<std::string>(7, table);
        sim->defaultGameDifficulty = {2.0f, 30};
    }
    std::vector<std::string> Run() {
        sim->gameObject().SetActive(true);
        // At most 200 frames are played, so a simulator that never finishes leaves lines missing
        // instead of hanging the test.
        for (int i = 0; i < 200 && !sim->Finished(); ++i) scene.Frame(0.02f);
        std::vector<std::string> lines;
        for (const auto& e : log.entries)
            if (e.level == LogLevel::Error) lines.push_back(e.text);
        return lines;
    }
};
}  // namespace

TEST_F(SimFixture, NoDropsWritesNoLine) {
    sim->calculateCount = 0;
    EXPECT_TRUE(Run().empty());
}

TEST_F(SimFixture, EmptyWalletsRunOutAtTheFirstDropWithTheirExactTexts) {
    sim->startCurrency = 0;
    sim->buyCoin = 100;
    sim->calculateCount = 10;
    // The figure after "saniye" is half the drop number: drop 1 gives 0.5, and the 20, 2 and 30
    // drops of the tests below give 10, 1 and 15.
    EXPECT_EQ(Run(),
              (std::vector<std::string>{"1. Spawndan sonra paramız bitti  --LOW  /saniye = 0.5",
                                        "1. Spawndan sonra paramız bitti---MİD /saniye = 0.5",
                                        "1. Spawndan sonra paramız bitti---HİGH  /saniye = 0.5"}));
}

TEST_F(SimFixture, ResultLinesShowLowAndMidShortAndHighInFullDigits) {
    sim->low = sim->mid = sim->high =
        std::vector<std::string>(7, Table({{0.1f, 1.5f}, {0.2f, 1.5f}, {0.3f, 1.5f}}));
    // At 100 each draw is a win, and one that asks for a high win falls back to a modest one
    // because the table has none. The balance is therefore 1000000 + 20 x 50000 = 2000000.
    engine::RemoteTuning::SetValuesForTest(
        {{"low_percantage", 100}, {"mid_percentage", 100}, {"high_percentage", 100}});
    sim->startCurrency = 1000000;
    sim->buyCoin = 100000;
    sim->calculateCount = 20;  // every drop a modest win at 1.5: +50000 each
    const auto lines = Run();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Low Kazancı = 2M / Saniye =  10");
    EXPECT_EQ(lines[1], "MİD Kazancı = 2M / Saniye =  10");
    EXPECT_EQ(lines[2], "HİGH Kazancı = 2000000 / Saniye =  10");
    // The tuning is not part of the fixture and would outlive this test.
    engine::RemoteTuning::Clear();
}

TEST_F(SimFixture, AShortBalanceGoesAllInOnce) {
    sim->low = sim->mid = sim->high =
        std::vector<std::string>(7, Table({{0.1f, 0.5f}, {0.2f, 0.5f}}));
    // Nothing but losses at 0.5 can be dealt, which makes the balance predictable without knowing
    // the draws.
    sim->lowPercentage = sim->midPercentage = sim->highPercentage = 0;
    sim->startCurrency = 130;
    sim->buyCoin = 100;
    sim->calculateCount = 2;
    // 130 - 100 + 50 = 80; the second drop stakes all 80: the balance is its payout alone.
    const auto lines = Run();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Low Kazancı = 40 / Saniye =  1");
}

TEST_F(SimFixture, LossesOnlyWhenEveryPercentageIsZero) {
    sim->lowPercentage = sim->midPercentage = sim->highPercentage = 0;
    sim->startCurrency = 10000;
    sim->buyCoin = 100;
    sim->calculateCount = 30;
    // The table also holds 1.5 and 10, but neither may be dealt: 10000 - 30 x 50 = 8500. The high
    // line is the one read because it shows the balance in full digits.
    const auto lines = Run();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "HİGH Kazancı = 8500 / Saniye =  15");  // 30 losses of 50
}

/*
 * Compares three ways of playing the same table: a reference that prepares the text for each drop,
 * the faithful Simulator, and FastSimulation. The first two must agree exactly when started from
 * the same seeds. The fast mode draws differently, so it is held to shares and return within a
 * tolerance, or to the exact final line where only one multiplier exists. Remote tuning and the
 * random generators are shared by the whole process, so tests clear and seed them before playing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "support/LogCapture.hpp"
#include "tools/FastSimulation.hpp"
#include "tools/SimulatedTable.hpp"
#include "tools/Simulator.hpp"

namespace {

std::string Table(std::vector<BallSave> saves) {
    SaveBallSpawnAndBox t;
    t.BallSaves = std::move(saves);
    return t.ToJson();
}

// Many records of each kind, and one start twice (both copies are ambiguous and never dealt).
std::string MixedTable() {
    // Each of the eight multipliers gets 20 records. The extra record repeats the start of
    // saves[5], a 3.0, so 3.0 keeps 19 usable records and 100.0 has none.
    std::vector<BallSave> saves;
    saves.reserve(161);
    const float multipliers[] = {0.5f, 0.3f, 0.7f, 1.5f, 1.2f, 3.0f, 10.0f, 0.2f};
    for (int i = 0; i < 160; ++i)
        saves.push_back({0.01f * static_cast<float>(i), multipliers[i % 8]});
    saves.push_back({saves[5].spawnXPosition, 100.0f});
    return Table(saves);
}

// What one run leaves behind to compare. A multiplier that was never dealt has no key in the map,
// since maps compared with == would differ by a zero entry.
struct Outcome {
    std::vector<std::string> lines;
    std::map<float, long> dealt;  // by multiplier
};

// The simulator as it was first built: every drop reads, prepares and searches the table text.
Outcome PerDropReference(const std::string& text, int start, int bet, int count, int percentage,
                         GameDifficulty d) {
    Outcome out;
    BigInt balance(start);
    for (int n = 1;; ++n) {
        // Both draws are taken before the wallet is looked at, so the drop that finds it empty has
        // used up its draws too.
        const float r1 = engine::Random::Range(0.0f, 100.0f);
        const float r2 = engine::Random::Range(0.0f, 100.0f);
        // Text that does not parse becomes an empty table: no record is chosen, yet the stake is
        // still taken. With 1000 and a bet of 100, ten drops empty the wallet and the eleventh
        // reports it, long before the 50 asked for.
        SaveBallSpawnAndBox table =
            SaveBallSpawnAndBox::FromJson(text).value_or(SaveBallSpawnAndBox{});
        table.ListClear();
        int chosen = Spawner::SelectRecord(table, r1, r2, percentage, d);
        // When the kind drawn has no record, the first modest win in the prepared order is taken,
        // one from 1 up to but not including XValue. If there is none either, chosen stays
        // negative and the stake is lost.
        for (int i = 0; chosen < 0 && i < static_cast<int>(table.BallSaves.size()); ++i)
            if (table.BallSaves[i].targetXBox >= 1 && table.BallSaves[i].targetXBox < d.XValue)
                chosen = i;
        BigInt stake;
        if (balance >= BigInt(bet)) {
            balance -= BigInt(bet);
            stake = BigInt(bet);
        } else if (balance != 0) {
            stake = balance;
            balance = 0;
        } else {
            // The number reported is that of the drop that could not be paid for, not of the last
            // one played.
            out.lines.push_back(Simulator::RunOutLine(0, n));
            return out;
        }
        if (chosen >= 0) {
            balance += MultiplyWithFixedPoint(stake, table.BallSaves[chosen].targetXBox);
            ++out.dealt[table.BallSaves[chosen].targetXBox];
        }
        if (n == count) {
            out.lines.push_back(Simulator::ResultLine(0, balance, count));
            return out;
        }
    }
}

// Plays only the low level, calling the steps by hand on an object that is never activated. The
// caller must clear RemoteTuning first, as values left there could replace the ones set here.
Outcome Simulated(const std::string& text, int start, int bet, int count, int percentage,
                  GameDifficulty d) {
    testing_support::LogCapture log;
    engine::Scene scene;
    auto& object = scene.CreateObject("Simulator");
    object.SetActive(false);
    auto& sim = object.AddComponent<Simulator>();
    // The same text fills all seven entries, so it does not matter which of them the simulator
    // reads.
    sim.low = std::vector<std::string>(7, text);
    sim.startCurrency = start;
    sim.buyCoin = bet;
    sim.calculateCount = count;
    sim.lowPercentage = percentage;
    sim.defaultGameDifficulty = d;
    sim.RemoteLoad();
    sim.lowCurrency = BigInt(start);
    sim.LowCalculate();
    Outcome out;
    for (const auto& e : log.entries)
        if (e.level == engine::LogLevel::Error) out.lines.push_back(e.text);
    // Dealt counts by record index, so the table is rebuilt from the same text and difficulty to
    // turn each index back into its multiplier.
    const auto table = tools::SimulatedTable::FromText(text, d).value_or(tools::SimulatedTable{});
    for (size_t i = 0; i < sim.Dealt(0).size(); ++i)
        if (sim.Dealt(0)[i] > 0) out.dealt[table.Records()[i].targetXBox] += sim.Dealt(0)[i];
    return out;
}

}  // namespace

// The simulator reads a table once and draws each drop's shuffle itself: for the same seed it must
// deal exactly what reading and shuffling the whole text for every drop deals.
TEST(SimulatorModes, TheFaithfulModeDealsExactlyWhatTheGamesPerDropPreparationDeals) {
    engine::RemoteTuning::Clear();
    struct Case {
        const char* what;
        std::string text;
        int start, bet, count, percentage;
    };
    const Case cases[] = {
        {"every kind, a repeated start", MixedTable(), 100000, 100, 3000, 40},
        {"no high wins: modest wins instead",
         Table({{0.1f, 0.5f}, {0.2f, 1.5f}, {0.3f, 0.4f}, {0.4f, 1.1f}}), 5000, 100, 500, 60},
        {"a short wallet runs out", MixedTable(), 300, 100, 100000, 5},
        {"a text that does not parse", "not a table", 1000, 100, 50, 10},
    };
    for (const Case& c : cases) {
        engine::Random::Seed(21);
        engine::Random31::SeedFresh(21);
        const Outcome reference =
            PerDropReference(c.text, c.start, c.bet, c.count, c.percentage, {2.0f, 30});
        // Seeding again puts both generators back where the reference began; without it the
        // simulator would continue the sequence and deal other records.
        engine::Random::Seed(21);
        engine::Random31::SeedFresh(21);
        const Outcome simulated =
            Simulated(c.text, c.start, c.bet, c.count, c.percentage, {2.0f, 30});
        EXPECT_EQ(simulated.lines, reference.lines) << c.what;
        EXPECT_EQ(simulated.dealt, reference.dealt) << c.what;
    }
}

// The fast mode draws kinds and records directly: on a long seeded run its shares of each
// multiplier and its return match the faithful run's within sampling noise.
TEST(SimulatorModes, TheFastModeDealsWithTheSameDistributionAsTheFaithfulMode) {
    engine::RemoteTuning::Clear();
    const GameDifficulty d{2.0f, 30};
    const int drops = 40000, percentage = 40;
    engine::Random::Seed(3);
    engine::Random31::SeedFresh(3);
    // The wallet cannot run out: at a stake of 1, even the fast run's 40000 x 25 = 1000000 drops
    // can lose only a thousandth of it.
    const Outcome faithful = Simulated(MixedTable(), 1000000000, 1, drops, percentage, d);
    const auto table = *tools::SimulatedTable::FromText(MixedTable(), d);
    const tools::FastLevel fast = tools::FastSimulation::Run(table, percentage, d, 1000000000, 1,
                                                             drops * std::int64_t{25}, 9);
    std::map<float, long> fastDealt;
    long fastTotal = 0;
    for (size_t i = 0; i < fast.dealt.size(); ++i) {
        fastDealt[table.Records()[i].targetXBox] += fast.dealt[i];
        fastTotal += fast.dealt[i];
    }
    // The table holds losses, modest and high wins, so each drop finds a record; a lower total
    // would mean drops without a ball or a run cut short.
    ASSERT_EQ(fastTotal, drops * 25);
    // The loop above makes a key even for a count of zero, so a missing key shows that the record
    // is not in the table at all.
    EXPECT_EQ(fastDealt.count(100.0f), 0u) << "the repeated start is never dealt";
    for (const auto& [m, n] : faithful.dealt) {
        const double a = static_cast<double>(n) / drops,
                     b = static_cast<double>(fastDealt[m]) / fastTotal;
        // With 40% wins, each of the four losing multipliers gets about 60% / 4 = 15%. The
        // standard error of that share over 40000 drops is about 0.0018, well inside 0.01.
        EXPECT_NEAR(a, b, 0.01) << "multiplier " << m;
    }
    double fastReturn = 0, faithfulReturn = 0;
    for (const auto& [m, n] : fastDealt) fastReturn += m * static_cast<double>(n) / fastTotal;
    for (const auto& [m, n] : faithful.dealt) faithfulReturn += m * static_cast<double>(n) / drops;
    EXPECT_NEAR(fastReturn, faithfulReturn, 0.03);
}

// With a single multiplier the draws cannot matter: both modes must reach the same exact
// balance, through the same all-in drop and truncated payouts, and run out at the same drop.
TEST(SimulatorModes, BothModesAgreeToTheUnitWhenTheDrawsCannotMatter) {
    engine::RemoteTuning::Clear();
    const GameDifficulty d{2.0f, 30};
    struct Case {
        float multiplier;
        int start, bet, count;
    };
    // For 0.5, 1000 goes to 1000 - 333 + 166 = 833, then 666, 499 and 332. That is below the bet,
    // so everything is staked from there on: 166, 83, 41, 20, 10, 5, 2, 1, 0, and drop 14 finds
    // the wallet empty.
    for (const Case c :
         {Case{0.7f, 150, 100, 400}, Case{0.5f, 1000, 333, 100000}, Case{1.5f, 777, 100, 2000}}) {
        const std::string text =
            Table({{0.1f, c.multiplier}, {0.2f, c.multiplier}, {0.3f, c.multiplier}});
        engine::Random::Seed(1);
        const Outcome faithful = Simulated(text, c.start, c.bet, c.count, 0, d);
        const auto table = *tools::SimulatedTable::FromText(text, d);
        const tools::FastLevel fast =
            tools::FastSimulation::Run(table, 0, d, c.start, c.bet, c.count, 1);
        // Drops are numbered from 1, so a ranOutAt above 0 means the wallet emptied. Both modes'
        // lines come from the same formatting functions.
        const std::string fastLine = fast.ranOutAt > 0
                                         ? Simulator::RunOutLine(0, fast.ranOutAt)
                                         : Simulator::ResultLine(0, fast.balance, c.count);
        ASSERT_EQ(faithful.lines.size(), 1u);
        EXPECT_EQ(fastLine, faithful.lines[0]) << "multiplier " << c.multiplier;
    }
}

// Problem converts to true when the fast mode must not be used, here for a multiplier that is too
// large and for a negative one.
TEST(SimulatorModes, TheFastModeRefusesMultipliersItsIntegersCannotHold) {
    const GameDifficulty d{2.0f, 30};
    EXPECT_FALSE(tools::FastSimulation::Problem(*tools::SimulatedTable::FromText(MixedTable(), d)));
    EXPECT_TRUE(tools::FastSimulation::Problem(
        *tools::SimulatedTable::FromText(Table({{0.1f, 300000.0f}}), d)));
    EXPECT_TRUE(tools::FastSimulation::Problem(
        *tools::SimulatedTable::FromText(Table({{0.1f, -2.0f}}), d)));
}

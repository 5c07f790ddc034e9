/*
 * Follows a drop from the tuning and the row's state to the ball it creates. Risk and slot count
 * select a table of records, each pairing a start position with the multiplier it leads to. The
 * table is loaded on the first drop and again when risk or count changes; loading removes
 * ambiguous positions and shuffles the rest. Two random draws then choose the kind of outcome, the
 * first record of that kind is used, and it moves to just before the last place. Many tests set
 * the win percentage to 0, which makes practically every drop a loss and the result predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Random.hpp"
#include "support/MiniRow.hpp"

using testing_support::MiniRow;

namespace {
const GameDifficulty kDifficulty{2.0f, 30};

SaveBallSpawnAndBox TableOf(std::vector<BallSave> saves) {
    SaveBallSpawnAndBox t;
    t.BallSaves = std::move(saves);
    return t;
}

// Destroyed balls can still be listed as children, so they are filtered out. The rest keep the
// order of the container, which is why callers take back() as the newest ball.
std::vector<Ball*> BallsIn(engine::GameObject& container) {
    std::vector<Ball*> out;
    for (auto* child : container.Children())
        if (!child->IsDestroyed()) out.push_back(child->GetComponent<Ball>());
    return out;
}
}  // namespace

TEST(OutcomeSelection, DrawsPickTheFirstRecordOfTheirKind) {
    // Indices 0 and 3 are losses, 1 and 4 modest wins, 2 and 5 high wins. The 1.0 and 2.0 records
    // sit exactly on the limits, and each kind appears twice so that a pick other than the first
    // would show.
    const auto table = TableOf(
        {{0.1f, 0.5f}, {0.2f, 1.5f}, {0.3f, 5.0f}, {0.4f, 0.2f}, {0.5f, 1.0f}, {0.6f, 2.0f}});
    struct Case {
        float r1, r2;
        int percentage;
        int expected;
    } cases[] = {
        {50, 0, 10, 0},      // r1 above the percentage: a loss (< 1)
        {10, 30, 10, 2},     // win, r2 <= DropPercentage: high win (>= XValue)
        {10, 31, 10, 1},     // win, r2 above: modest win (1 <= m < XValue)
        {0, 100, 0, 1},      // percentage 0 still wins at exactly 0
        {100, 100, 100, 1},  // percentage 100 always wins
        {100, 0, 100, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spawner::SelectRecord(table, c.r1, c.r2, c.percentage, kDifficulty), c.expected)
            << c.r1 << " " << c.r2 << " " << c.percentage;
    // XValue at or below 1 leaves the modest kind empty.
    EXPECT_EQ(Spawner::SelectRecord(table, 1, 99, 10, GameDifficulty{1.0f, 30}), -1);
}

// When several records share a start position there is no telling which multiplier is right, so
// all of them go rather than all but one.
TEST(TablePreparation, AmbiguousPositionsLoseEveryCopyAndTheRestIsShuffled) {
    SaveBallSpawnAndBox table;
    for (int i = 0; i < 200; ++i) table.BallSaves.push_back({i * 0.01f, 0.5f});
    table.BallSaves.push_back(
        {table.BallSaves[5].spawnXPosition, 9.0f});  // pair with an existing x
    table.BallSaves.push_back({7.0f, 1.0f});         // triple
    table.BallSaves.push_back({7.0f, 2.0f});
    table.BallSaves.push_back({7.0f, 3.0f});
    table.BallSaves.push_back({-0.0f, 9.0f});  // the same start as the record at x = 0
    // ListClear works in place, so the untouched copy is needed both to look up the removed
    // position and to prepare the same table a second time.
    auto original = table;
    table.ListClear();
    // Of 205 records, the pair loses 2, the triple 3 and the two zeros 2, leaving 198. -0.0 and
    // 0.0 compare equal although their bits differ, so they must be matched by value.
    EXPECT_EQ(table.BallSaves.size(), 198u);
    for (const BallSave& s : table.BallSaves) {
        EXPECT_NE(s.spawnXPosition, original.BallSaves[5].spawnXPosition);
        EXPECT_NE(s.spawnXPosition, 7.0f);
        EXPECT_NE(s.spawnXPosition, 0.0f);
    }
    auto other = original;
    other.ListClear();
    // Two independent shuffles of 198 records coincide with negligible probability, so equal
    // tables would mean a repeated seed.
    EXPECT_NE(table.BallSaves, other.BallSaves);  // freshly seeded each time
}

// The comparison is exact, so the text must carry enough digits to restore the same float. On
// reading, unknown members are ignored and missing ones become 0, while text that does not parse
// gives no table at all.
TEST(TableText, RoundTripsRecordsInOrderAndToleratesMissingMembers) {
    const auto table = TableOf({{0.123456789f, 0.5f}, {-0.3f, 1000.0f}, {0.0f, 0.2f}});
    auto back = SaveBallSpawnAndBox::FromJson(table.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->BallSaves, table.BallSaves);
    EXPECT_EQ(TableOf({}).ToJson(), R"({"BallSaves":[]})");
    auto partial =
        SaveBallSpawnAndBox::FromJson(R"({"BallSaves":[{"spawnXPosition":1.5,"extra":3},{}]})");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->BallSaves, (std::vector<BallSave>{{1.5f, 0}, {0, 0}}));
    EXPECT_FALSE(SaveBallSpawnAndBox::FromJson("not json").has_value());
}

TEST(Spawner, DropStartsABallAtTheRecordAndCyclesRecordsBeforeTheLast) {
    MiniRow game;
    Spawner& spawner = *game.spawner;
    std::vector<BallSave> losses;
    losses.reserve(5);
    for (int i = 0; i < 5; ++i) losses.push_back({0.1f * (i + 1), 0.5f});
    // All seven tables are alike, so the result does not depend on which slot count the row has.
    spawner.low = std::vector<std::string>(7, MiniRow::Table(losses));
    // A win needs a first draw of exactly 0 at this percentage.
    spawner.lowPercentage = 0;  // practically every drop is a loss
    spawner.Start();

    std::vector<float> starts;
    for (int i = 0; i < 12; ++i) {
        spawner.Spawn(BigInt(50));
        auto balls = BallsIn(*game.balls);
        ASSERT_EQ(balls.size(), static_cast<size_t>(i + 1));
        starts.push_back(balls.back()->gameObject().Position().x);
        EXPECT_EQ(balls.back()->GetBallValue(), BigInt(50));
        EXPECT_EQ(balls.back()->spriteRenderer->color, spawner.greenColor);
        EXPECT_EQ(balls.back()->gameObject().Position().y, 3.5f);
    }
    // The first drop loaded and shuffled the table; after that the last place is never taken.
    const float neverTaken = spawner.saveBallSpawnAndBox.BallSaves.back().spawnXPosition;
    for (size_t i = 4; i < starts.size(); ++i) EXPECT_NE(starts[i], neverTaken);
    std::set<float> firstFour(starts.begin(), starts.begin() + 4);
    EXPECT_EQ(firstFour.size(), 4u);
    // With shuffled records A B C D E, using A gives B C D A E, then B gives C D A B E. After four
    // drops A is first again, so starts repeat with period four and E is never used.
    EXPECT_EQ(std::vector<float>(starts.begin() + 4, starts.begin() + 8),
              std::vector<float>(starts.begin(), starts.begin() + 4));
}

// Taking the record out and putting it back at the second-to-last place keeps the others in order.
// If it was the last, its predecessor becomes the new last: 2, 3, 4, 0.5 turns into 2, 3, 0.5, 4.
// A table of one record has no such place and stays as it is.
TEST(Spawner, TheUsedRecordMovesJustBeforeTheLastWhereverItWas) {
    // Losses only: the drop takes the table's one loss (multiplier below 1).
    struct Case {
        std::vector<float> before;  // multipliers in table order; x is the index
        std::vector<float> after;
    };
    const std::vector<Case> cases = {
        {{0.5f, 2, 3, 4}, {2, 3, 0.5f, 4}},  // first
        {{2, 0.5f, 3, 4}, {2, 3, 0.5f, 4}},
        {{2, 3, 0.5f, 4}, {2, 3, 0.5f, 4}},  // already there
        {{2, 3, 4, 0.5f}, {2, 3, 0.5f, 4}},  // the last trades places with the one before
        {{2, 0.5f}, {0.5f, 2}},
        {{0.5f}, {0.5f}},
    };
    for (const auto& c : cases) {
        MiniRow game;
        Spawner& spawner = *game.spawner;
        spawner.low = std::vector<std::string>(7, MiniRow::Table({{0.1f, 0.5f}}));
        spawner.lowPercentage = 0;
        // This drop also stores the current risk and count. Without it the next drop would load a
        // table and overwrite the records put in by hand below.
        spawner.Spawn(BigInt(50));  // loads the table of this row
        auto& saves = spawner.saveBallSpawnAndBox.BallSaves;
        saves.clear();
        saves.reserve(c.before.size());
        for (size_t i = 0; i < c.before.size(); ++i)
            saves.push_back({static_cast<float>(i), c.before[i]});
        spawner.Spawn(BigInt(50));
        std::vector<float> after;
        after.reserve(saves.size());
        for (const BallSave& save : saves) after.push_back(save.targetXBox);
        EXPECT_EQ(after, c.after);
        // Start positions equal the original indices, so the ball's x tells which record was used,
        // independently of where that record ended up.
        EXPECT_EQ(BallsIn(*game.balls).back()->gameObject().Position().x,
                  static_cast<float>(std::find(c.before.begin(), c.before.end(), 0.5f) -
                                     c.before.begin()));
    }
}

// A drop whose kind has no record must not fall back to another kind. The first drop still loads
// the table, and the twenty after it must neither reorder nor shrink it.
TEST(Spawner, EmptyKindMakesNoBallAndLeavesTheTable) {
    MiniRow game;
    Spawner& spawner = *game.spawner;
    spawner.low = std::vector<std::string>(7, MiniRow::Table({{0.1f, 3.0f}, {0.2f, 4.0f}}));
    spawner.lowPercentage = 0;  // losses only, and the table has none
    spawner.Spawn(BigInt(50));
    const auto loaded = spawner.saveBallSpawnAndBox.BallSaves;
    ASSERT_EQ(loaded.size(), 2u);
    for (int i = 0; i < 20; ++i) spawner.Spawn(BigInt(50));
    EXPECT_EQ(spawner.saveBallSpawnAndBox.BallSaves, loaded);
    EXPECT_TRUE(BallsIn(*game.balls).empty());
}

// saveType and saveXCount remember what the loaded table belongs to, and a difference from the row
// triggers the reload. saveXCount follows boxCount, so 12 slots are stored as 11. The tables
// differ in size, 2 against 3 records, which shows that the new one is really in use.
TEST(Spawner, RiskOrCountChangeReloadsTheTable) {
    MiniRow game;
    Spawner& spawner = *game.spawner;
    spawner.low = std::vector<std::string>(7, MiniRow::Table({{0.1f, 0.5f}, {0.2f, 0.5f}}));
    spawner.mid =
        std::vector<std::string>(7, MiniRow::Table({{0.3f, 0.3f}, {0.4f, 0.3f}, {0.5f, 0.3f}}));
    spawner.lowPercentage = spawner.midPercentage = 0;
    spawner.Spawn(BigInt(50));
    EXPECT_EQ(spawner.saveType, 0);
    EXPECT_EQ(spawner.saveXCount, 8);
    game.row->SelectMidValues();
    spawner.Spawn(BigInt(50));
    EXPECT_EQ(spawner.saveType, 1);
    EXPECT_EQ(spawner.saveBallSpawnAndBox.BallSaves.size(), 3u);
    EXPECT_EQ(BallsIn(*game.balls).back()->spriteRenderer->color, spawner.yellowColor);
    game.row->SetPositionAndColor(12);
    spawner.Spawn(BigInt(50));
    EXPECT_EQ(spawner.saveXCount, 11);
}

TEST(Spawner, ExtraBallsCopyValueAndGoldColourButAreNotGolden) {
    MiniRow game;
    Spawner& spawner = *game.spawner;
    auto& from = game.scene.CreateObject("L");
    from.localPosition = {-1, 1, 0};
    auto& to = game.scene.CreateObject("R");
    to.localPosition = {1, 1, 0};
    // The source is placed in the same container as the extras, so it is balls[0] and the expected
    // total of three means two extras. The request for 0 balls adds none.
    engine::GameObject& source = game.scene.Instantiate(*game.ballTemplate, game.balls);
    Ball& golden = *source.GetComponent<Ball>();
    golden.SetBallMoney(BigInt(100));
    golden.GoldenCollect();
    spawner.XSpawn(golden, 2, from, to);
    spawner.XSpawn(golden, 0, from, to);
    auto balls = BallsIn(*game.balls);
    ASSERT_EQ(balls.size(), 3u);
    for (Ball* extra : {balls[1], balls[2]}) {
        EXPECT_FALSE(extra->IsGolden());
        // The source was set to 100 and then made golden, and the extras carry 500, so they do not
        // simply start from the amount first set.
        EXPECT_EQ(extra->GetBallValue(), BigInt(500));
        EXPECT_EQ(extra->spriteRenderer->color, spawner.goldColor);
        EXPECT_FALSE(extra->goldenObject->ActiveSelf());
        EXPECT_GE(extra->gameObject().Position().x, -1.0f);
        EXPECT_LE(extra->gameObject().Position().x, 1.0f);
        // Both end points have y = 1, so the height is exact while x may fall anywhere between
        // them.
        EXPECT_EQ(extra->gameObject().Position().y, 1.0f);
    }
}

TEST(Spawner, TuningReplacesDifficultyAndPercentages) {
    MiniRow game(false);
    // The values are set before the first frame, during which the spawner reads them. The mid
    // chance is left out on purpose: it must keep its own 10 while its neighbours change.
    engine::RemoteTuning::SetValuesForTest(
        {{"game_difficulty_in_coming_up_with_high_value", R"({"XValue":3.5,"DropPercentage":12})"},
         {"low_percantage", 7},
         {"high_percentage", 40}});
    game.scene.RunFrames(1);
    EXPECT_EQ(game.spawner->gameDifficulty.XValue, 3.5f);
    EXPECT_EQ(game.spawner->gameDifficulty.DropPercentage, 12);
    EXPECT_EQ(game.spawner->lowPercentage, 7);
    EXPECT_EQ(game.spawner->midPercentage, 10);
    EXPECT_EQ(game.spawner->highPercentage, 40);
    engine::RemoteTuning::SetValuesForTest(
        {{"game_difficulty_in_coming_up_with_high_value", "{broken"}});
    // Starting again reads the tuning anew. The unreadable record must give the scene's
    // difficulty, not the 3.5 left from the first read.
    game.spawner->Start();
    EXPECT_EQ(game.spawner->gameDifficulty.XValue, game.spawner->defaultGameDifficulty.XValue);
    // Tuning values are shared by the whole process, so they are cleared lest they reach the next
    // test.
    engine::RemoteTuning::Clear();
}

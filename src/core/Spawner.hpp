#pragma once

#include <string>
#include <vector>

#include "core/BallSave.hpp"
#include "core/BigInt.hpp"
#include "core/GameDifficulty.hpp"
#include "core/XType.hpp"
#include "foundation/Singleton.hpp"
#include "platform/kit/TuningKeys.hpp"

class Ball;
class XButtonController;

/// Starts the balls. Every drop first draws its kind of outcome (loss, modest win, high win)
/// from the tuned percentages, then starts a ball at the first recorded start x of that kind
/// in the table of the current risk level and slot count; physics carries it there.
class Spawner : public Misc::Singleton<Spawner> {
public:
    engine::GameObject* spawnObj = nullptr;    // ball template
    engine::GameObject* ballParent = nullptr;  // container of the balls in play
    /// The slot row whose risk level and slot count pick the table (set by the scene builder;
    /// without it no ball is dropped).
    XButtonController* row = nullptr;
    engine::Color greenColor, yellowColor, redColor, goldColor;
    std::vector<std::string> low, mid, high;  // table texts, slot count - 9
    int32_t lowPercentage = engine::tuning::kLowPercentage.IntDefault();
    int32_t midPercentage = engine::tuning::kMidPercentage.IntDefault();
    int32_t highPercentage = engine::tuning::kHighPercentage.IntDefault();
    int32_t saveType = 99;
    int32_t saveXCount = 99;
    int32_t percentage = 5;
    /// Most balls in play at once that multiplier lines may bring about: beyond it a line adds
    /// none, so a storm of lines can never freeze the game.
    int32_t maxBallsInPlay = kDefaultMaxBallsInPlay;
    static constexpr int32_t kDefaultMaxBallsInPlay = engine::tuning::kMaxBallsInPlay.IntDefault();
    static constexpr const char* maxBallsKey = engine::tuning::kMaxBallsInPlay.name;
    GameDifficulty gameDifficulty;
    GameDifficulty defaultGameDifficulty;
    SaveBallSpawnAndBox saveBallSpawnAndBox;

    static constexpr const char* lowString = engine::tuning::kLowPercentage.name;
    static constexpr const char* midString = engine::tuning::kMidPercentage.name;
    static constexpr const char* highString = engine::tuning::kHighPercentage.name;

    void Start() override;

    /// After `low`, `mid` and `high` were given other tables: the next drop loads its table anew.
    void TablesReplaced() { saveType = saveXCount = 99; }
    /// Drops one ball worth `buyValue`; with no record of the drawn kind no ball is made.
    void Spawn(const BigInt& buyValue);
    /// `xValue` extra balls copying `getBall`'s value and colour, at random x between the refs.
    /// Adds as many as fit under the cap of balls in play; returns how many it added.
    int XSpawn(const Ball& getBall, int xValue, const engine::GameObject& x1Ref,
               const engine::GameObject& x2Ref);
    /// Balls in the container now (those landing this frame are already gone).
    int BallsInPlay() const;

    const engine::Color& GreenColor() const { return greenColor; }
    const engine::Color& YellowColor() const { return yellowColor; }
    const engine::Color& RedColor() const { return redColor; }
    const engine::Color& GoldColor() const { return goldColor; }

    /// Index of the record chosen for draws r1, r2 (0..100), or -1 when none matches.
    static int SelectRecord(const SaveBallSpawnAndBox& table, float r1, float r2, int percentage,
                            const GameDifficulty& difficulty);
    /// Reads the tuning keys of the difficulty and the three percentages.
    static void ReadTuning(const GameDifficulty& fallback, GameDifficulty& difficulty, int32_t& low,
                           int32_t& mid, int32_t& high);

private:
    void LoadTable(XType type, int boxCount);
    Ball* CreateBall(float x, float y, float z, XType type);
};

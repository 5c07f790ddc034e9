#include "core/Spawner.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "core/Ball.hpp"
#include "core/StakeBook.hpp"
#include "core/XButtonController.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {

constexpr const char* kDifficultyKey = engine::tuning::kGameDifficulty.name;

/// A tuned difficulty record, or nothing when no field can hold it: XValue a number within float
/// range, DropPercentage a whole number within int32; a missing member reads as 0. Values the
/// rule plays in an odd way (XValue below 1, DropPercentage outside 0..100) are taken, and
/// `odd` says what they do.
std::optional<GameDifficulty> DifficultyFrom(const nlohmann::json& record, std::string& odd) {
    GameDifficulty d;
    if (auto it = record.find("XValue"); it != record.end()) {
        if (!it->is_number()) return std::nullopt;
        const double x = it->get<double>();
        if (!(std::fabs(x) <= std::numeric_limits<float>::max())) return std::nullopt;
        d.XValue = static_cast<float>(x);
    }
    if (auto it = record.find("DropPercentage"); it != record.end()) {
        if (!it->is_number()) return std::nullopt;
        const double p = it->get<double>();
        if (!(p >= std::numeric_limits<int32_t>::min() &&
              p <= std::numeric_limits<int32_t>::max()) ||
            p != std::trunc(p))
            return std::nullopt;
        d.DropPercentage = static_cast<int32_t>(p);
    }
    if (d.XValue < 1.0f)
        odd += fmt::format(
            "; XValue {} is below 1: high wins include slots below 1x, and no drop is a modest "
            "win (such a drop takes the bet and drops no ball)",
            d.XValue);
    if (d.DropPercentage > 100)
        odd += fmt::format("; DropPercentage {} is above 100: every win is a high win",
                           d.DropPercentage);
    if (d.DropPercentage < 0)
        odd += fmt::format("; DropPercentage {} is below 0: every win is a modest win",
                           d.DropPercentage);
    return d;
}

/// A win chance in percent; one above 100 wins every drop of its risk, one below 0 none.
int32_t WinChance(const char* key, const char* risk, int32_t fallback) {
    const int32_t chance = engine::RemoteTuning::GetInt(key, fallback);
    if (chance > 100 || chance < 0)
        engine::RemoteTuning::WarnOnce(
            key, fmt::format("Tuning value \"{}\" = {} is {}: {} {}-risk drop wins", key, chance,
                             chance > 100 ? "above 100" : "below 0", chance > 100 ? "every" : "no",
                             risk));
    return chance;
}

/// The table a text reads as, before ListClear: a scene built anew (each start, each table check)
/// reads the same few texts again, and a big table takes a millisecond to read.
std::optional<SaveBallSpawnAndBox> ReadTable(const std::string& text) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::optional<SaveBallSpawnAndBox>> read;
    const std::lock_guard lock(guard);
    if (auto it = read.find(text); it != read.end()) return it->second;
    if (read.size() >= 64) read.clear();  // tests feed many one-off tables: keep it small
    return read.emplace(text, SaveBallSpawnAndBox::FromJson(text)).first->second;
}

}  // namespace

void Spawner::ReadTuning(const GameDifficulty& fallback, GameDifficulty& difficulty, int32_t& lowP,
                         int32_t& midP, int32_t& highP) {
    difficulty = fallback;
    if (const auto record = engine::RemoteTuning::GetRecord(kDifficultyKey)) {
        std::string odd;
        if (const auto tuned = DifficultyFrom(*record, odd)) {
            difficulty = *tuned;
            if (!odd.empty())
                engine::RemoteTuning::WarnOnce(
                    kDifficultyKey,
                    fmt::format("Tuning value \"{}\" = {}{}", kDifficultyKey, record->dump(), odd));
        } else {
            engine::RemoteTuning::WarnOnce(
                kDifficultyKey,
                fmt::format("Tuning value \"{}\" = {} needs a number XValue and a whole number "
                            "DropPercentage; using XValue {} and DropPercentage {}",
                            kDifficultyKey, record->dump(), fallback.XValue,
                            fallback.DropPercentage));
        }
    }
    lowP = WinChance(lowString, "low", lowP);
    midP = WinChance(midString, "mid", midP);
    highP = WinChance(highString, "high", highP);
}

void Spawner::Start() {
    ReadTuning(defaultGameDifficulty, gameDifficulty, lowPercentage, midPercentage, highPercentage);
    const int cap = engine::RemoteTuning::GetInt(maxBallsKey, maxBallsInPlay);
    if (cap >= engine::tuning::kMaxBallsInPlay.min) {
        maxBallsInPlay = cap;
    } else {
        // Every scene built from the same tuning (the start's table check builds several) says
        // it once.
        engine::RemoteTuning::WarnOnce(maxBallsKey, std::string(maxBallsKey) +
                                                        " must be at least 1; playing with " +
                                                        std::to_string(maxBallsInPlay));
    }
}

int Spawner::BallsInPlay() const {
    if (!ballParent) return 0;
    int count = 0;
    for (const engine::GameObject* ball : ballParent->Children())
        if (!ball->IsDestroyed()) ++count;
    return count;
}

void Spawner::LoadTable(XType type, int boxCount) {
    saveType = static_cast<int32_t>(type);
    saveXCount = boxCount;
    const std::vector<std::string>& texts = type == XType::low   ? low
                                            : type == XType::mid ? mid
                                                                 : high;
    percentage = type == XType::low   ? lowPercentage
                 : type == XType::mid ? midPercentage
                                      : highPercentage;
    const int index = engine::SlotCounts::Index(engine::SlotCounts::FromBoxCount(boxCount));
    saveBallSpawnAndBox = {};
    if (index < 0 || index >= static_cast<int>(texts.size())) {
        engine::Log::Error("Spawner: no recorded-drop table for risk " + std::to_string(saveType) +
                           " and " + std::to_string(boxCount + 1) + " slots");
        return;
    }
    if (auto table = ReadTable(texts[index])) {
        saveBallSpawnAndBox = std::move(*table);
    } else {
        engine::Log::Error("Spawner: the recorded-drop table for risk " + std::to_string(saveType) +
                           " and " + std::to_string(boxCount + 1) +
                           " slots does not parse; no drops from it");
    }
    saveBallSpawnAndBox.ListClear();
}

int Spawner::SelectRecord(const SaveBallSpawnAndBox& table, float r1, float r2, int percentage,
                          const GameDifficulty& difficulty) {
    const auto& saves = table.BallSaves;
    auto first = [&](auto accept) {
        for (int i = 0; i < static_cast<int>(saves.size()); ++i)
            if (accept(saves[i].targetXBox)) return i;
        return -1;
    };
    if (r1 <= static_cast<float>(percentage)) {
        if (r2 <= static_cast<float>(difficulty.DropPercentage))
            return first([&](float m) { return m >= difficulty.XValue; });
        return first([&](float m) { return m >= 1 && m < difficulty.XValue; });
    }
    return first([](float m) { return m < 1; });
}

void Spawner::Spawn(const BigInt& buyValue) {
    if (!row) return;
    if (static_cast<int32_t>(row->GetXType()) != saveType || row->boxCount != saveXCount)
        LoadTable(row->GetXType(), row->boxCount);

    // Both draws happen on every drop, in this order.
    const float r1 = engine::Random::Range(0.0f, 100.0f);
    const float r2 = engine::Random::Range(0.0f, 100.0f);
    const int chosen = SelectRecord(saveBallSpawnAndBox, r1, r2, percentage, gameDifficulty);
    if (chosen < 0) return;

    auto& saves = saveBallSpawnAndBox.BallSaves;
    const BallSave record = saves[chosen];
    const engine::Vec3 here = gameObject().Position();
    if (Ball* ball =
            CreateBall(record.spawnXPosition, here.y, here.z, static_cast<XType>(saveType))) {
        ball->SetBallMoney(buyValue);
        // The stake goes to the store with the save that takes the bet: a game that stops
        // before the ball lands pays it at its next start.
        ball->stakeId = StakeBook::Open(
            {buyValue, record.targetXBox, saveType, saveXCount + 1, record.spawnXPosition});
        ball->gameObject().SetActive(true);
    }
    // The used record goes just before the last place, so the next drop of its kind takes the next
    // (one pass over the records between: a table holds thousands).
    const auto used = saves.begin() + chosen;
    if (used + 1 < saves.end())
        std::rotate(used, used + 1, saves.end() - 1);
    else if (saves.size() > 1)
        std::iter_swap(used - 1, used);
}

Ball* Spawner::CreateBall(float x, float y, float z, XType type) {
    if (!spawnObj) return nullptr;
    engine::GameObject& object = scene().Instantiate(*spawnObj, ballParent);
    Ball* ball = object.GetComponent<Ball>();
    if (!ball) return nullptr;
    ball->ResetRb();
    object.SetParent(ballParent);
    object.SetPosition({x, y, z});
    ball->SetColor(static_cast<BallColor>(type));
    ball->dropRisk = type;
    ball->hasDropRisk = true;
    return ball;
}

int Spawner::XSpawn(const Ball& getBall, int xValue, const engine::GameObject& x1Ref,
                    const engine::GameObject& x2Ref) {
    xValue = std::min(xValue, maxBallsInPlay - BallsInPlay());
    if (xValue <= 0 || !spawnObj) return 0;
    // Extra balls belong to their parent's drop: its risk colours them and sets what they pay.
    const XType type = getBall.hasDropRisk ? getBall.dropRisk : row ? row->GetXType() : XType::low;
    for (int i = 0; i < xValue; ++i) {
        const float x = engine::Random::Range(x1Ref.Position().x, x2Ref.Position().x);
        engine::GameObject& object = scene().Instantiate(*spawnObj, ballParent);
        Ball* ball = object.GetComponent<Ball>();
        if (!ball) continue;
        object.SetPosition({x, x1Ref.Position().y, x1Ref.Position().z});
        ball->SetColor(static_cast<BallColor>(type));
        if (getBall.IsGolden()) ball->SetColor(BallColor::gold);
        ball->SetBallMoney(getBall.GetBallValue());
        ball->lineage = getBall.lineage;
        ball->lineage.push_back(getBall.FallStart());
        ball->dropRisk = type;
        ball->hasDropRisk = true;
        object.SetActive(true);
    }
    return xValue;
}

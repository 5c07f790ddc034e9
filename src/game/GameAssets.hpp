#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameDifficulty.hpp"
#include "core/XType.hpp"
#include "economy/LeaderBoardData.hpp"
#include "platform/Math.hpp"
#include "platform/physics/BoardData.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace game {

/// Slot-row values of one slot count.
struct SlotValues {
    std::vector<engine::Color> colors;
    std::vector<float> pitch, low, mid, high;
};

/// The recorded-drop table texts, by risk level and slot count - 9.
using TableTexts = std::array<std::array<std::string, engine::SlotCounts::kCount>, 3>;

/// Everything the game scene is built from: assets/ (board, slot lists, layout, looks, tables).
// clang-tidy 14 takes the implicit move of any struct holding a map for one that may throw
// (llvm/llvm-project#54668); nothing in it throws.
struct GameAssets {  // NOLINT(bugprone-exception-escape)
    std::filesystem::path folder;
    engine::BoardData board;
    std::array<SlotValues, engine::SlotCounts::kCount> slots;  // by slot count - 9
    GameDifficulty defaultGameDifficulty{2.0f, 30};
    engine::Color green, yellow, red, gold;
    nlohmann::json layout;
    /// Every file of assets/ui by name ("layout", "boosts", ...): each part of the screen keeps
    /// its own layout file; a file's "sprites" join the named looks.
    std::map<std::string, nlohmann::json> ui;
    nlohmann::json game;
    std::map<std::string, engine::Sprite> sprites;
    TableTexts tables;
    /// leaderboard.json, read once: a broken file leaves the leaderboard without ranks.
    LeaderBoardData ranks;

    /// Reads and checks the assets folder: types, shapes, list lengths and ranges of every file
    /// it reads (board, slot lists, game.json, every UI file and its looks). Any mistake gives
    /// nothing and one error line naming the file and the field; the game cannot be played
    /// from a broken asset. A broken leaderboard.json leaves the leaderboard without ranks.
    static std::optional<GameAssets> Load(const std::filesystem::path& folder);
    /// The sprite named `name`, or a plain rounded rectangle when the name is unknown.
    const engine::Sprite* Sprite(const std::string& name) const;

    /// Win chance in percent of a risk level as the scene sets it (before any tuning).
    int Percentage(XType risk) const;
    /// The return per drop the recorder composes a risk level's tables for.
    double TargetReturn(XType risk) const;

    static std::string TableName(XType risk, int slots);
    /// Reads the 21 tables from `folder`; false (with the tables untouched) when any is missing.
    bool LoadTablesFrom(const std::filesystem::path& folder);
};

const char* RiskName(XType risk);
engine::Color ColorFrom(const nlohmann::json& rgba, engine::Color fallback = {1, 1, 1, 1});

}  // namespace game

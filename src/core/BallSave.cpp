/*
 * Converts recorded-drop tables to and from JSON and readies a parsed one for play. FromJson keeps
 * the records in text order, repeats included; Spawner::LoadTable then runs ListClear on its own
 * copy, so each load gets a new shuffle. Spawner::SelectRecord takes the first record that fits,
 * so the order ListClear leaves decides which starts are played first.
 */
#include "core/BallSave.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/Random.hpp"

namespace {
/// Positions are equal only when their 32-bit values are exactly equal, with no tolerance;
/// -0 and +0 are one start and share a key.
uint32_t PositionKey(float x) { return x == 0.0f ? 0u : std::bit_cast<uint32_t>(x); }
}  // namespace

void SaveBallSpawnAndBox::ListClear() {
    std::unordered_map<uint32_t, int> uses;
    // Counting takes a full pass before any record is kept, because a later repeat also rules out
    // the first one: starts 1.5, 2, 1.5 leave only 2.
    for (const BallSave& save : BallSaves) ++uses[PositionKey(save.spawnXPosition)];
    std::vector<BallSave> kept;
    kept.reserve(BallSaves.size());
    for (const BallSave& save : BallSaves)
        if (uses[PositionKey(save.spawnXPosition)] == 1) kept.push_back(save);

    engine::Random31 generator;
    std::vector<std::pair<int32_t, BallSave>> keyed;
    keyed.reserve(kept.size());
    for (const BallSave& save : kept) keyed.emplace_back(generator.Next(), save);
    // Sorting by the drawn keys is the shuffle, and equal keys keep table order: keys 7, 3, 7 for
    // A, B, C give B, A, C.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    BallSaves.clear();
    for (const auto& [key, save] : keyed) BallSaves.push_back(save);
}

std::string SaveBallSpawnAndBox::ToJson() const {
    nlohmann::json saves = nlohmann::json::array();
    for (const BallSave& save : BallSaves)
        saves.push_back({{"spawnXPosition", save.spawnXPosition}, {"targetXBox", save.targetXBox}});
    return nlohmann::json{{"BallSaves", saves}}.dump();
}

std::optional<SaveBallSpawnAndBox> SaveBallSpawnAndBox::FromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    SaveBallSpawnAndBox table;
    auto list = json.find("BallSaves");
    if (list == json.end()) return table;
    if (!list->is_array()) return std::nullopt;
    table.BallSaves.reserve(list->size());
    for (const auto& item : *list) {
        // One entry that is not an object rejects the whole table, whereas a member that is not a
        // number just stays 0.
        if (!item.is_object()) return std::nullopt;
        BallSave save;
        if (auto it = item.find("spawnXPosition"); it != item.end() && it->is_number())
            save.spawnXPosition = it->get<float>();
        if (auto it = item.find("targetXBox"); it != item.end() && it->is_number())
            save.targetXBox = it->get<float>();
        table.BallSaves.push_back(save);
    }
    return table;
}

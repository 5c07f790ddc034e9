#include "core/GameDifficulty.hpp"

#include <nlohmann/json.hpp>

std::optional<GameDifficulty> GameDifficulty::FromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    GameDifficulty d;
    if (auto it = json.find("XValue"); it != json.end() && it->is_number()) d.XValue = it->get<float>();
    if (auto it = json.find("DropPercentage"); it != json.end() && it->is_number())
        d.DropPercentage = it->get<int32_t>();
    return d;
}

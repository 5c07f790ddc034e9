/*
 * Reads a difficulty record leniently by type but strictly by range: a member that is not a number
 * is skipped and stays 0, while a number its field cannot hold rejects the whole record.
 */
#include "core/GameDifficulty.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

std::optional<GameDifficulty> GameDifficulty::FromJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    GameDifficulty d;
    // Narrowing a number beyond a float or an int is undefined: such a record is no difficulty.
    if (auto it = json.find("XValue"); it != json.end() && it->is_number()) {
        const double x = it->get<double>();
        if (!(std::fabs(x) <= std::numeric_limits<float>::max())) return std::nullopt;
        d.XValue = static_cast<float>(x);
    }
    if (auto it = json.find("DropPercentage"); it != json.end() && it->is_number()) {
        const double p = it->get<double>();
        if (!(p >= std::numeric_limits<int32_t>::min() && p <= std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        // The cast drops a fraction toward zero, so 12.7 reads as 12; DifficultyFrom in
        // Spawner.cpp rejects such a value.
        d.DropPercentage = static_cast<int32_t>(p);
    }
    return d;
}

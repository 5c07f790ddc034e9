#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// How wins split: a high win targets a slot with multiplier >= XValue, a modest win one with
/// 1 <= multiplier < XValue; DropPercentage is the chance in percent that a win is high.
struct GameDifficulty {
    float XValue = 0;
    int32_t DropPercentage = 0;

    /// Reads {"XValue":..,"DropPercentage":..}; missing members read as 0. Nothing when the
    /// text is not a JSON object.
    static std::optional<GameDifficulty> FromJson(std::string_view text);
};

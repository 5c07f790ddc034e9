#pragma once

// The slot row's scene values: assets/board/slots.json, written by scripts/gen_board.py.
//
// {
//   "defaultGameDifficulty": {"XValue": 2.0, "DropPercentage": 30},
//   "ballColors": {"green"|"yellow"|"red"|"gold": [r, g, b, a]},
//   "counts": {"9": {"colors": [[r, g, b, a] x 9], "pitch": [9 floats],
//                    "low": [9 floats], "mid": [...], "high": [...]}, ... "15": {...}}
// }
// Every list for n slots holds n entries, index 0 for the rightmost slot.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/SlotCounts.hpp"

namespace engine {

struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

/// The values of one slot count.
struct SlotCountValues {
    std::vector<Rgba> colors;
    std::vector<float> pitch;           ///< landing sound pitch per slot
    std::vector<float> low, mid, high;  ///< multipliers per risk level
};

struct SlotRowData {
    /// Multipliers lie in 0..kMaxMultiplier: a negative one would take money from the balance.
    static constexpr double kMaxMultiplier = 1e6;
    static constexpr double kLowestPitch = 0.1, kHighestPitch = 4.0;

    float xValue = 2.0f;     ///< a high win targets a multiplier >= this
    int dropPercentage = 0;  ///< chance in percent that a win is a high win
    Rgba green, yellow, red, gold;
    std::array<SlotCountValues, SlotCounts::kCount> counts;  ///< by slot count - 9

    /// Reads and checks a slot file. Missing, unreadable, a value of the wrong type, a list of
    /// the wrong length or a number out of its range: one error line naming the field, nullopt.
    static std::optional<SlotRowData> Load(const std::string& path);
    static std::optional<SlotRowData> Parse(const std::string& text, const std::string& source);
    /// The same without logging: `problem` names the field ("counts.9.low holds 8 entries").
    static std::optional<SlotRowData> TryParse(const std::string& text, std::string& problem);

    /// Values for `slotCount`, clamped to 9..15.
    const SlotCountValues& For(int slotCount) const;
};

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One recorded drop: a ball started at `spawnXPosition` lands in a slot whose multiplier is
/// `targetXBox` (a multiplier, not a slot index).
struct BallSave {
    float spawnXPosition = 0;
    float targetXBox = 0;
    friend bool operator==(const BallSave&, const BallSave&) = default;
};

/// A recorded-drop table for one risk level and slot count. Order matters: a drop takes the
/// first record of its kind and moves it back.
struct SaveBallSpawnAndBox {
    std::vector<BallSave> BallSaves;

    /// Prepares a freshly read table: every start x that occurs more than once is ambiguous and
    /// all its records go; the rest is shuffled by a freshly seeded generator.
    void ListClear();

    /// Compact JSON text: {"BallSaves":[{"spawnXPosition":..,"targetXBox":..},..]}.
    std::string ToJson() const;
    /// Reads the JSON text form; a missing member reads as 0, others are ignored. Nothing when
    /// the text is not a table.
    static std::optional<SaveBallSpawnAndBox> FromJson(std::string_view text);
};

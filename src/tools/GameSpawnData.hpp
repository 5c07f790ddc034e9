#pragma once

#include <filesystem>
#include <string>

#include "core/BallSave.hpp"
#include "foundation/Singleton.hpp"

class Spawner;

/// Holds a recorded-drop table being gathered and writes it in the table text form.
class GameSpawnData : public Misc::Singleton<GameSpawnData> {
public:
    Spawner* spawner = nullptr;
    int32_t saveSpawnCount = 0;
    std::string saveString;
    ::SaveBallSpawnAndBox SaveBallSpawnAndBox;

    /// Empties the table.
    void Spawn() { SaveBallSpawnAndBox.BallSaves.clear(); }
    /// Writes the table, compact, to <persistent data folder>/<saveString>.json. A failed write
    /// is logged and reported as false (the recorder then fails instead of shipping nothing).
    bool SaveData() const;
    /// The same into another folder (the recorder's --out).
    bool SaveDataTo(const std::filesystem::path& folder) const;
    /// Writes `table` as <folder>/<name>.json in the same form, with no scene (the recorder,
    /// which also runs on the start's table-check thread).
    static bool WriteTable(const std::filesystem::path& folder, const std::string& name,
                           const ::SaveBallSpawnAndBox& table);
};

/*
 * Writes a drop table as JSON text: both save methods end in the static WriteTable, which needs no
 * instance, and its success or failure is passed back unchanged.
 */
#include "tools/GameSpawnData.hpp"

#include "foundation/FileIO.hpp"
#include "platform/Paths.hpp"

bool GameSpawnData::SaveData() const { return SaveDataTo(engine::Paths::DataDir()); }

bool GameSpawnData::SaveDataTo(const std::filesystem::path& folder) const {
    return WriteTable(folder, saveString, SaveBallSpawnAndBox);
}

bool GameSpawnData::WriteTable(const std::filesystem::path& folder, const std::string& name,
                               const ::SaveBallSpawnAndBox& table) {
    const std::filesystem::path path = folder.string() + "/" + name + ".json";
    return FileIO::WriteText(path, table.ToJson());
}

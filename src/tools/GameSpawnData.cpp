#include "tools/GameSpawnData.hpp"

#include "foundation/FileIO.hpp"
#include "platform/Paths.hpp"

bool GameSpawnData::SaveData() const { return SaveDataTo(engine::Paths::DataDir()); }

bool GameSpawnData::SaveDataTo(const std::filesystem::path& folder) const {
    const std::filesystem::path path = folder.string() + "/" + saveString + ".json";
    return FileIO::WriteText(path, SaveBallSpawnAndBox.ToJson());
}

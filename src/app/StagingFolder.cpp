#include "app/StagingFolder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "foundation/Constants.hpp"
#include "platform/SettingsStore.hpp"

namespace app {

namespace fs = std::filesystem;

std::optional<StagingFolder> StagingFolder::CopyOf(const fs::path& playerFolder,
                                                   std::string& error) {
    // Copied under a shared hold of the folder's lock: a game writing the save meanwhile could
    // leave a half-written copy. A game holding it now: nothing (`error` empty).
    const fs::path lockPath = playerFolder / "pinfall.lock";
    const int lock = open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0 && flock(lock, LOCK_SH | LOCK_NB) != 0) {
        close(lock);
        error.clear();
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) close(fd);
        }
    } closer{lock};
    auto made = Empty(error);
    if (!made) return std::nullopt;
    StagingFolder folder = std::move(*made);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(playerFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // The save and its journal, recorded tables: what the game reads. Not the lock, the
        // logs or the analytics of the player's own sessions.
        const bool wanted =
            name.rfind("settings.db", 0) == 0 || entry.path().extension() == ".json";
        if (!wanted || name.find(".corrupt-") != std::string::npos) continue;
        std::error_code fileError;
        if (!entry.is_regular_file(fileError) || entry.is_symlink(fileError)) continue;
        fs::copy_file(entry.path(), folder.path_ / name, fileError);
    }
    return folder;
}

std::optional<StagingFolder> StagingFolder::Empty(std::string& error) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : temp) / "pinfall-staging-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder could be made";
        return std::nullopt;
    }
    return StagingFolder(fs::path(pattern));
}

int StagingFolder::UnlockedRows() const {
    engine::SettingsStore store(path_ / "settings.db");
    return store.GetInt(Misc::Constants::RowUnlockID, 3);
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

StagingFolder::~StagingFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace app

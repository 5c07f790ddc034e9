#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// One game per data folder: two games on one folder would each save their own balance over
/// the other's. The lock is an advisory lock on "pinfall.lock" in the folder, which the kernel
/// drops when the process ends in any way, so a game that crashed or was killed never blocks
/// the next start. The file holds the pid of the game that has the folder. The folder's
/// settings.db is locked too, at its real path: folders that share it through a link are one.
class DataFolderLock {
public:
    enum class State {
        Held,         ///< this process has the folder
        Taken,        ///< another running game has it (see HolderPid)
        Unavailable,  ///< no lock could be made (a read-only folder): nothing to guard
    };

    /// Tries to take the folder's lock at once (never waits), creating the folder if needed.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return state_; }
    /// The pid written by the game that holds the folder, when it could be read.
    std::optional<long> HolderPid() const { return holder_; }
    /// Why the lock is unavailable.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& FilePath() const { return path_; }
    /// Something worth one line that the lock found and put right (a link in place of the lock
    /// file); empty when nothing.
    const std::string& Note() const { return note_; }

private:
    bool LockDatabase(const std::filesystem::path& database);

    std::filesystem::path path_;
    int fd_ = -1;
    int databaseFd_ = -1;
    std::string note_;
    State state_ = State::Unavailable;
    std::optional<long> holder_;
    std::string problem_;
};

}  // namespace engine

#include "platform/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace engine {
namespace {

std::optional<long> ReadPid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) return std::nullopt;
    return pid;
}

/// Opens the lock file itself, never what a link in its place points to: a link is replaced by a
/// file of the game's own (its target untouched).
int OpenLockFile(const std::filesystem::path& path, std::string& note) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ELOOP) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(path, error);
        if (unlink(path.c_str()) == 0) {
            note = "pinfall.lock was a symbolic link to " + target.string() +
                   "; replaced it by a lock file of its own (the link's target is untouched)";
            fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        } else {
            errno = ELOOP;
        }
    }
    // A read-only folder that already has the file can still be locked through a read handle.
    if (fd < 0 && errno != ELOOP) fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : path_(folder / "pinfall.lock") {
    std::error_code ignored;  // a folder that cannot be made shows up as an open failure
    std::filesystem::create_directories(folder, ignored);
    fd_ = OpenLockFile(path_, note_);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            problem_ = std::strerror(errno);
            close(fd_);
            fd_ = -1;
            return;
        }
        state_ = State::Taken;
        // The holder writes its pid just after taking the lock: give it a moment.
        for (int tries = 0; tries < 20 && !holder_; ++tries) {
            holder_ = ReadPid(fd_);
            if (!holder_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(fd_);
        fd_ = -1;
        return;
    }
    if (!LockDatabase(folder / "settings.db")) {
        close(fd_);
        fd_ = -1;
        state_ = State::Taken;
        return;
    }
    state_ = State::Held;
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

bool DataFolderLock::LockDatabase(const std::filesystem::path& database) {
    // Two folders can share one settings.db through a link: the database itself is locked too,
    // at its real path, so that the second game finds it taken. (flock locks are apart from
    // SQLite's own record locks, and this handle stays open as long as the game plays.)
    std::error_code error;
    const auto real = std::filesystem::canonical(database, error);
    if (error) return true;  // no database yet: it will be made in this folder, locked above
    databaseFd_ = open(real.c_str(), O_RDONLY | O_CLOEXEC);
    if (databaseFd_ < 0) return true;  // unreadable: the store reports it
    if (flock(databaseFd_, LOCK_EX | LOCK_NB) == 0) return true;
    close(databaseFd_);
    databaseFd_ = -1;
    if (errno != EWOULDBLOCK) return true;
    // The holder's pid is in the lock file beside the real database, when it plays from there.
    const int other =
        open((real.parent_path() / "pinfall.lock").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (other >= 0) {
        holder_ = ReadPid(other);
        close(other);
    }
    problem_ = "its settings.db is " + real.string() + ", in use by another game";
    return false;
}

DataFolderLock::~DataFolderLock() {
    if (databaseFd_ >= 0) close(databaseFd_);
    if (fd_ >= 0) close(fd_);  // closing the last handle drops the lock
}

}  // namespace engine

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

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
    : path_(folder / "pinfall.lock") {
    std::error_code ignored;  // a folder that cannot be made shows up as an open failure
    std::filesystem::create_directories(folder, ignored);
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder that already has the file can still be locked through a read handle.
    if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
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
    state_ = State::Held;
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);  // closing the last handle drops the lock
}

}  // namespace engine

#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Copies a database's write-ahead log back into the database on a thread of its own, with a
/// connection of its own. A checkpoint syncs the disk twice (the log, then the database): a few
/// milliseconds, far longer on a busy disk. The writer that asks goes on at once, and its
/// commits keep landing in the log while the copy runs.
class LogCheckpointer {
public:
    /// Starts the thread; it opens the database at this path when first asked.
    explicit LogCheckpointer(std::filesystem::path databasePath);
    /// Lets a checkpoint in progress finish, closes the connection and ends the thread.
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    /// Asks for a checkpoint soon; never waits.
    void Ask();
    /// Waits for a checkpoint in progress to end; none starts while the lock is held, so the
    /// holder can run one of its own without the two getting in each other's way.
    std::unique_lock<std::mutex> Hold();

private:
    void Run();

    std::filesystem::path path_;
    std::mutex mutex_;  // guards asked_ and stopping_
    std::condition_variable wake_;
    bool asked_ = false;
    bool stopping_ = false;
    std::mutex round_;  // held through each checkpoint
    std::thread thread_;
};

}  // namespace engine

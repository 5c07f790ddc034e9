#include "platform/LogCheckpointer.hpp"

#include <sqlite3.h>

#include <utility>

namespace engine {

LogCheckpointer::LogCheckpointer(std::filesystem::path databasePath)
    : path_(std::move(databasePath)), thread_([this] { Run(); }) {}

LogCheckpointer::~LogCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LogCheckpointer::Ask() {
    {
        std::lock_guard lock(mutex_);
        if (asked_) return;
        asked_ = true;
    }
    wake_.notify_one();
}

std::unique_lock<std::mutex> LogCheckpointer::Hold() { return std::unique_lock(round_); }

void LogCheckpointer::Run() {
    sqlite3* db = nullptr;
    bool opened = false;
    bool knowsLog = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return asked_ || stopping_; });
            if (stopping_) break;
            asked_ = false;
        }
        std::lock_guard round(round_);
        if (!opened) {
            // Never creates the file: a database gone since (moved aside) is not made again.
            opened = true;
            if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(db);
                db = nullptr;
            } else {
                sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            }
        }
        if (db == nullptr) continue;  // the writer's own checkpoints keep its log in bounds
        // A connection learns that the database has a log at its first read.
        if (!knowsLog)
            knowsLog = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
        int logFrames = -1;
        // Passive: copies what it can without ever making the writer wait.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
        if (logFrames < 0) knowsLog = false;
    }
    sqlite3_close_v2(db);
}

}  // namespace engine

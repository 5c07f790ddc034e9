#include "platform/LogCheckpointer.hpp"

#include <sqlite3.h>

#include <string>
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

void LogCheckpointer::Finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return !asked_ && !running_; });
}

void LogCheckpointer::BeginLogAgain(sqlite3* db) {
    // Every frame is in the database now: the next commit starts the log again from its
    // beginning and syncs its new header. Made here, with one unchanged page, that sync is this
    // thread's, and the writer's next save goes on in a log already begun. Never waits: a
    // writer holding the log now starts it again itself.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_stmt* version = nullptr;
    std::string rewrite;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        rewrite = "PRAGMA user_version = " + std::to_string(sqlite3_column_int(version, 0));
    sqlite3_finalize(version);
    if (rewrite.empty() ||
        sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void LogCheckpointer::Copy(sqlite3*& db, bool& opened, bool& knowsLog) {
    std::lock_guard round(round_);
    if (!opened) {
        // Never creates the file: a database gone since (moved aside) is not made again.
        opened = true;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
        } else {
            // The writer's own log limit: this connection may be the one starting the log again.
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=131072;",
                         nullptr, nullptr, nullptr);
        }
    }
    if (db == nullptr) return;  // the writer's own checkpoints keep its log in bounds
    // A connection learns that the database has a log at its first read.
    if (!knowsLog)
        knowsLog = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
    int logFrames = -1;
    int copied = -1;
    // Passive: copies what it can without ever making the writer wait.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (logFrames < 0) knowsLog = false;
    if (logFrames > 0 && copied == logFrames) BeginLogAgain(db);
}

void LogCheckpointer::Run() {
    sqlite3* db = nullptr;
    bool opened = false;
    bool knowsLog = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (running_) {
                running_ = false;
                finished_.notify_all();
            }
            wake_.wait(lock, [this] { return asked_ || stopping_; });
            if (stopping_) break;
            asked_ = false;
            running_ = true;
        }
        Copy(db, opened, knowsLog);
    }
    sqlite3_close_v2(db);
    std::lock_guard lock(mutex_);
    running_ = false;
    asked_ = false;
    finished_.notify_all();
}

}  // namespace engine

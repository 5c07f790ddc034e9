#include "platform/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/LogText.hpp"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

namespace {
thread_local int quietInfo = 0;
thread_local int notInFile = 0;
}  // namespace

Log::NotInFile::NotInFile() { ++notInFile; }
Log::NotInFile::~NotInFile() { --notInFile; }

Log::QuietInfo::QuietInfo() { ++quietInfo; }
Log::QuietInfo::~QuietInfo() { --quietInfo; }

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info && quietInfo > 0) return;
    // Values from outside (file names, tuning texts, addresses) never start a line of their own.
    const std::string line = OneLine(text);
    const std::string_view message = line;
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled && level >= s.consoleLevel) {
        if (!s.console) {
            // Everything goes to stderr so that tools can print their reports on stdout.
            s.console = spdlog::stderr_color_mt("pinfall");
            s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        }
        s.console->log(ToSpd(level), "{}", message);
    }
    if (s.file && notInFile == 0) {
        s.file->log(ToSpd(level), "{}", message);
        if (level >= LogLevel::Warning) s.file->flush();
    }
    for (auto& [id, listener] : s.listeners) listener(level, message);
}

void Log::OpenFile(const std::string& path) {
    // The log is written to the file itself, never through a link in its place: a link is
    // replaced by a file of the game's own (its target untouched), and said.
    std::string note;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        const auto target = std::filesystem::read_symlink(path, error);
        if (std::filesystem::remove(path, error))
            note = path + " was a symbolic link to " + target.string() +
                   "; replaced it by a log file of its own (the link's target is untouched)";
    }
    OpenFileSink(path);
    if (!note.empty()) Warning(note);
}

void Log::OpenFileSink(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path))) {
        s.file.reset();  // still a link (it could not be removed): no file log
        return;
    }
    try {
        // A long session writes megabytes: the file rotates, keeping the last few.
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kOldFiles);
        s.file = std::make_shared<spdlog::logger>("pinfall-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        // A full disk is the store's to report (it keeps telling the player); the file sink's
        // own raw error lines would only repeat it.
        s.file->set_error_handler([](const std::string&) {});
    } catch (const spdlog::spdlog_ex&) {
        s.file.reset();  // no log file is not a reason to stop the game
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

}  // namespace engine

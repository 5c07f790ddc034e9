#include "platform/Log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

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
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        s.file = std::make_shared<spdlog::logger>("pinfall-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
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

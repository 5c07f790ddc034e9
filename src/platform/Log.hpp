#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The game's diagnostic log. Lines go to the console (spdlog) and, once a file is
/// opened, to a log file in the data folder. Listeners see every line; tests use them
/// to check the game's fixed log texts.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Also write to this file (appending). Safe to call more than once; the last file wins.
    /// Beyond kFileBytes it rotates: "pinfall.log" becomes "pinfall.1.log", and so on, keeping
    /// kOldFiles old ones.
    static void OpenFile(const std::string& path);
    static constexpr size_t kFileBytes = size_t{1024} * 1024;
    static constexpr size_t kOldFiles = 2;
    /// Lines below this level are not printed on the console (they still reach the file
    /// and the listeners). Tools that print reports raise it to keep stdout clean.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    /// While one lives, information lines of this thread are dropped: the tools build
    /// game scenes to measure them, and those scenes' commentary is not the game's.
    class QuietInfo {
    public:
        QuietInfo();
        ~QuietInfo();
        QuietInfo(const QuietInfo&) = delete;
        QuietInfo& operator=(const QuietInfo&) = delete;
    };

    /// While one lives, lines of this thread reach the console and the listeners but not the
    /// log file: a tool's report (the simulator's level lines) is not the player's log.
    class NotInFile {
    public:
        NotInFile();
        ~NotInFile();
        NotInFile(const NotInFile&) = delete;
        NotInFile& operator=(const NotInFile&) = delete;
    };

    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

private:
    static void OpenFileSink(const std::string& path);
};

}  // namespace engine

#pragma once

#include <sys/types.h>

#include <string>

namespace engine {

/// Hands a URL to the desktop's URL handler (xdg-open by default): the program is started
/// directly, without a shell, with the URL as its only argument, and is never waited for; Poll()
/// collects its exit without blocking the frame.
class UrlOpener {
public:
    enum class State { Idle, Running, Opened, Failed };

    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Starts the handler for `url`. False (state Failed) when the program cannot be started.
    bool Open(const std::string& url);
    /// The state of the last Open, collecting the handler's exit when it has ended.
    State Poll();
    /// The handler's exit code once it ended (-1 when it could not start or was killed).
    int ExitCode() const { return exitCode_; }
    const std::string& Program() const { return program_; }
    void SetProgram(std::string program) { program_ = std::move(program); }

private:
    std::string program_;
    pid_t child_ = -1;
    State state_ = State::Idle;
    int exitCode_ = -1;
};

}  // namespace engine

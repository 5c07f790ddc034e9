/*
 * Starts a child process, polls for its end and turns its wait status into a single exit code. The
 * Process constructor spawns, Wait reaps and remembers the result, and the destructor stops a
 * child not yet reaped; RunCommand chains these for one command.
 */
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

/// A child process started by a test and ended by it (by its own id) if still running.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
        for (const auto& e : extraEnv) envStore.push_back(e);
        std::vector<char*> env;
        // Pointers are taken only once envStore is full, since growing it could move the strings
        // they point into.
        for (auto& e : envStore) env.push_back(e.data());
        env.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    }
    ~Process() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            Wait(std::chrono::seconds(5));
            // SIGTERM gets five seconds to work before SIGKILL; the second Wait reaps the killed
            // child so that no zombie stays.
            if (!exited_) kill(pid_, SIGKILL), Wait(std::chrono::seconds(5));
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    /// Exit code once the process ended within `limit`.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!exited_ && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the pid may be reused by the system, so this flag stops later waits
                // and signals.
                exited_ = true;
                // A child ended by a signal reports 128 plus its number, as shells do: SIGKILL (9)
                // gives 137.
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exited_ ? std::optional<int>(code_) : std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

/// Runs a command to completion; returns its exit code (-1 when it could not start).
inline int RunCommand(const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    Process p(argv, env);
    if (!p.Started()) return -1;
    auto code = p.Wait(limit);
    // A timeout also yields -1, and p's destructor then ends the child before the caller
    // continues.
    return code ? *code : -1;
}

inline bool OnPath(const std::string& program) {
    return RunCommand({"sh", "-c", "command -v " + program + " >/dev/null 2>&1"}) == 0;
}

}  // namespace testing_support

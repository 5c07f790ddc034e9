#include "platform/kit/UrlOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <vector>

namespace engine {

UrlOpener::~UrlOpener() {
    // A handler still running is left to finish on its own; collect it if it already has.
    if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
}

bool UrlOpener::Open(const std::string& url) {
    Poll();  // collect an earlier handler that has ended
    std::vector<char*> argv{program_.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY,
                                     0);  // never reads the game's input
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    exitCode_ = -1;
    if (error != 0) {
        child_ = -1;
        state_ = State::Failed;
        return false;
    }
    child_ = pid;
    state_ = State::Running;
    return true;
}

UrlOpener::State UrlOpener::Poll() {
    if (state_ != State::Running || child_ <= 0) return state_;
    int status = 0;
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == 0) return state_;
    child_ = -1;
    exitCode_ = done == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
    state_ = exitCode_ == 0 ? State::Opened : State::Failed;
    return state_;
}

}  // namespace engine

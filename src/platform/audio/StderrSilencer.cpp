/*
 * Points the stderr descriptor at /dev/null and later restores it from a saved duplicate; flushing
 * before each switch sends buffered text to the side it was written for.
 */
#include "platform/audio/StderrSilencer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

StderrSilencer::StderrSilencer() {
    std::fflush(stderr);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return;  // nothing to silence with: the chatter shows, nothing else changes
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && dup2(sink, STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    close(sink);
}

StderrSilencer::~StderrSilencer() {
    // Still -1 when nothing was redirected.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

}  // namespace engine

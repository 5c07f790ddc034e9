#include "platform/QuitSignals.hpp"

#include <signal.h>

#include <atomic>

namespace engine {
namespace {

volatile sig_atomic_t arrived = 0;
std::atomic<bool> installed{false};

void OnSignal(int number) { arrived = number; }

}  // namespace

void QuitSignals::Install() {
    if (installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: a second Ctrl-C while the game lands its balls ends it at once; what was not
    // landed then is paid at the next start.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

bool QuitSignals::Requested() { return arrived != 0; }
int QuitSignals::Which() { return arrived; }
void QuitSignals::Reset() { arrived = 0; }

}  // namespace engine

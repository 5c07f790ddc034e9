/*
 * Prints to stderr how long after launch each start-up phase was first marked, from one lazily
 * built state that all calls share.
 */
#include "platform/StartupTrace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace engine::StartupTrace {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    bool enabled = false;
    Clock::time_point launched;
    std::set<std::string, std::less<>> marked;
    // Guards marked and the printing; enabled and launched are only read once Shared() has
    // returned, so they need no lock.
    std::mutex mutex;
};

State& Shared() {
    static State* state = [] {
        auto* s = new State();  // lives to the end: marks may come from any thread at exit
        const char* value = std::getenv("PINFALL_STARTUP_TRACE");
        s->enabled = value != nullptr && *value != '\0';
        s->launched = Clock::now();
        if (s->enabled) {
            char* end = nullptr;
            const long long ns = std::strtoll(value, &end, 10);
            // A value such as "12ab" stops at the a and is refused, so the time of the first
            // Shared() call stays.
            if (end != value && *end == '\0' && ns > 0)
                s->launched = Clock::time_point(std::chrono::nanoseconds(ns));
        }
        return s;
    }();
    return *state;
}

}  // namespace

bool Enabled() { return Shared().enabled; }

void Mark(std::string_view phase) {
    State& s = Shared();
    if (!s.enabled) return;
    // Read before the lock, so waiting for another thread's print does not lengthen this phase.
    const auto now = Clock::now();
    std::lock_guard lock(s.mutex);
    if (s.marked.contains(phase)) return;
    s.marked.emplace(phase);
    const double ms = std::chrono::duration<double, std::milli>(now - s.launched).count();
    // A string_view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "startup: %.*s %.2f\n", static_cast<int>(phase.size()), phase.data(), ms);
    std::fflush(stderr);
}

}  // namespace engine::StartupTrace

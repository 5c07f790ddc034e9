/*
 * Keeps the app analytics state in one process-wide object and turns events into lines for
 * AnalyticsLog. A dependency check runs its callback on a thread held in that state; the switches
 * are atomics, read without the mutex that guards the thread handle. An event passes two gates:
 * the collection switch here, then consent in AnalyticsLog.
 */
#include "platform/kit/AppAnalytics.hpp"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/kit/AnalyticsLog.hpp"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::thread check;
    std::atomic<bool> collecting{false};
    std::atomic<bool> app{false};
    std::atomic<int> status{0};
    // Destroying a joinable std::thread ends the program, so a check still held at exit is joined
    // first.
    ~State() {
        if (check.joinable()) check.join();
    }
};
State& Shared() {
    static State state;
    return state;
}
}  // namespace

void AppAnalytics::CheckAndFixDependenciesAsync(std::function<void(int)> done) {
    // Assigning over a joinable thread would also terminate, so an earlier check is joined before
    // the new one starts.
    WaitForDependencyCheck();
    std::lock_guard lock(Shared().mutex);
    const int status = Shared().status.load();
    Shared().check = std::thread([done = std::move(done), status] {
        if (done) done(status);
    });
}

void AppAnalytics::WaitForDependencyCheck() {
    // The handle is moved out under the lock and joined outside it, so the mutex is free while the
    // callback runs.
    std::thread finished;
    {
        std::lock_guard lock(Shared().mutex);
        finished = std::move(Shared().check);
    }
    if (finished.joinable()) finished.join();
}

void AppAnalytics::DefaultInstance() { Shared().app = true; }
bool AppAnalytics::HasDefaultInstance() { return Shared().app; }
void AppAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { Shared().collecting = enabled; }
bool AppAnalytics::CollectionEnabled() { return Shared().collecting; }

void AppAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!Shared().collecting) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Parameter& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            list.push_back({{"name", p.name}, {"value", *text}});
        else
            list.push_back({{"name", p.name}, {"value", std::get<double>(p.value)}});
    }
    AnalyticsLog::Append({{"service", "app"}, {"name", name}, {"parameters", list}});
}

void AppAnalytics::SetDependencyStatusForTest(int status) { Shared().status = status; }

void AppAnalytics::Reset() {
    WaitForDependencyCheck();
    Shared().collecting = false;
    Shared().app = false;
}

}  // namespace engine

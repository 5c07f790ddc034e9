#include "platform/kit/AnalyticsLog.hpp"

#include <fstream>
#include <mutex>

#include "platform/Log.hpp"
#include "platform/Paths.hpp"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::function<bool()> consent;
    bool failing = false;  // said once until an event is written again
};
State& Shared() {
    static State state;
    return state;
}
}  // namespace

void AnalyticsLog::SetConsent(std::function<bool()> consent) {
    std::lock_guard lock(Shared().mutex);
    Shared().consent = std::move(consent);
}

bool AnalyticsLog::Consented() {
    std::function<bool()> consent;
    {
        std::lock_guard lock(Shared().mutex);
        consent = Shared().consent;
    }
    return !consent || consent();
}

std::filesystem::path AnalyticsLog::Path() { return Paths::DataDir() / "analytics.jsonl"; }

void AnalyticsLog::Append(const nlohmann::ordered_json& line) {
    if (!Consented()) return;
    std::lock_guard lock(Shared().mutex);
    // Events of many sessions add up: past its size the file becomes analytics.jsonl.1 (the one
    // before goes) and a new one starts.
    std::error_code ignored;
    if (std::filesystem::file_size(Path(), ignored) >= kFileBytes && !ignored)
        std::filesystem::rename(Path(), Path().string() + ".1", ignored);
    std::ofstream out(Path(), std::ios::app);
    if (out) out << line.dump() << '\n';
    // Closing flushes: a full disk or a broken file only shows up here.
    out.close();
    State& state = Shared();
    if (out.fail() && !state.failing) {
        state.failing = true;
        Log::Error("Could not write analytics events to " + Path().string() +
                   "; they are not kept until it can be written");
    } else if (!out.fail() && state.failing) {
        state.failing = false;
        Log::Info("Analytics events are written to " + Path().string() + " again");
    }
}

}  // namespace engine

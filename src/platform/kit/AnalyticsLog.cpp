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
    std::ofstream out(Path(), std::ios::app);
    if (out) out << line.dump() << '\n';
    if (!out) Log::Error("Could not write the analytics event to " + Path().string());
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// The app analytics service: a readiness check that completes on a background thread, a
/// collection switch, and events with named text or number parameters in order, written as
/// {"service":"app","name":...,"parameters":[{"name":..,"value":..},...]}. Events are written
/// only while collection is on and the player consents (AnalyticsLog).
class AppAnalytics {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, double> value;
    };

    /// Starts the dependency check; `done` gets the status (0: usable) on a background thread.
    static void CheckAndFixDependenciesAsync(std::function<void(int status)> done);
    /// Waits for a started check to complete (tests, shutdown).
    static void WaitForDependencyCheck();
    /// Creates the service's default app object.
    static void DefaultInstance();
    static bool HasDefaultInstance();
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool CollectionEnabled();
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    /// What the next dependency check reports (tests); 0 by default.
    static void SetDependencyStatusForTest(int status);
    /// Back to a service that has checked nothing, collecting nothing (tests); the status set
    /// for the next check stays.
    static void Reset();
};

}  // namespace engine

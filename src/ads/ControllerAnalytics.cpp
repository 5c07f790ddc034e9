/*
 * Sets up app analytics for one lasting instance per thread and turns ad impressions into two
 * events. Awake claims Instance, installs the consent question, starts the dependency check and
 * subscribes to impressions. OnDestroy removes the subscription and waits for the check, but only
 * in the instance that claimed the place.
 */
#include "ads/ControllerAnalytics.hpp"

#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/kit/AnalyticsLog.hpp"
#include "platform/kit/AppAnalytics.hpp"

void ControllerAnalytics::HonourPrivacyChoice() {
    // A stored 0 means consent; the lambda reads the setting at each call, so a change counts
    // without a restart.
    engine::AnalyticsLog::SetConsent([] { return Misc::Constants::GetAnalytics() == 0; });
}

void ControllerAnalytics::Awake() {
    if (Instance && Instance != this) {
        gameObject().SetActive(false);
        scene().Destroy(gameObject());
        // owner_ stays false here, so this duplicate's OnDestroy leaves the listener and Instance
        // of the first alone.
        return;
    }
    Instance = this;
    owner_ = true;
    gameObject().dontDestroyOnLoad = true;
    HonourPrivacyChoice();
    // The check completes on a background thread: it touches nothing of the game.
    engine::AppAnalytics::CheckAndFixDependenciesAsync([](int status) {
        // Collection is switched on whatever the status; only the call to DefaultInstance needs
        // status 0.
        engine::AppAnalytics::SetAnalyticsCollectionEnabled(true);
        if (status == 0)
            engine::AppAnalytics::DefaultInstance();
        else
            engine::Log::Error("Could not resolve all app analytics dependencies: status " +
                               std::to_string(status));
    });
    listener_ =
        engine::AdService::Current().AddImpressionListener(&ControllerAnalytics::OnImpression);
}

void ControllerAnalytics::OnDestroy() {
    if (!owner_) return;
    engine::AdService::Current().RemoveImpressionListener(listener_);
    engine::AppAnalytics::WaitForDependencyCheck();
    if (Instance == this) Instance = nullptr;
}

void ControllerAnalytics::OnImpression(const engine::ImpressionData& impression) {
    if (!impression.revenue) return;
    const std::vector<engine::AppAnalytics::Parameter> parameters = {
        {"ad_platform", std::string(kAdPlatform)},
        {"ad_source", impression.adNetwork},
        {"ad_unit_name", impression.instanceName},
        {"ad_format", impression.adUnit},
        {"value", *impression.revenue},
        {"currency", std::string("USD")},
    };
    engine::AppAnalytics::LogEvent("ad_impression", parameters);
    engine::AppAnalytics::LogEvent("custom_ad_impression", parameters);
}

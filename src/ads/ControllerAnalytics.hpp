#pragma once

#include "platform/GameObject.hpp"
#include "platform/kit/AdService.hpp"

/// Starts app analytics and reports the revenue of every ad impression as "ad_impression" and
/// "custom_ad_impression" with the same six parameters. Collection follows the player's privacy
/// choice (the stored "analytics" setting), asked again at every event.
class ControllerAnalytics : public engine::ComponentBase<ControllerAnalytics> {
public:
    /// The name sent as "ad_platform": our own house ads.
    static constexpr const char* kAdPlatform = "pinfall_house";
    /// The one live instance; empty until one is created, and again once it is gone. Per
    /// thread, like the scenes (the tools build game scenes on worker threads).
    static inline thread_local ControllerAnalytics* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Makes analytics ask the stored privacy choice before every event.
    static void HonourPrivacyChoice();
    /// Logs the two impression events; an impression without revenue logs nothing.
    static void OnImpression(const engine::ImpressionData& impression);

private:
    int listener_ = 0;
    bool owner_ = false;
};

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AdServiceHost;

/// How a rewarded ad ended. The numbers are the ones the ad kit reports.
enum class RewardedResult : int { Failed = 0, Skipped = 1, Finished = 2 };
/// What kind of reward an ad pays for.
enum class AdCategory { Booster, Upgrade, Income };
enum class AdPlacement { NormalLevel };

/// One request for a rewarded ad; its result comes back with it, so a reward is always the one
/// that was asked for, whatever was asked in the meantime.
struct AdRequest {
    AdCategory category = AdCategory::Booster;
    AdPlacement placement = AdPlacement::NormalLevel;
    std::string itemId;
};

/// What an ad impression earned, as the kit announces it.
struct ImpressionData {
    std::string adNetwork;
    std::string instanceName;
    std::string adUnit;
    std::optional<double> revenue;  // US dollars; absent when the network did not say
    std::string precision;
};

/// The ad side of the publisher kit: rewarded ads and their impressions. One service runs per
/// thread, chosen at start like a video driver (Choose): the house-ad card in the window, a
/// stand-in that answers after a set game time everywhere else. Results and impressions are
/// delivered on the main thread from Tick, never inside ShowRewarded, and exactly once per
/// shown ad. Only one ad is on screen at a time: while one is, none is available.
///
/// Tuning read at Initialize, the house_ad_* keys of platform/kit/TuningKeys.hpp:
/// "house_ad_seconds" (how long an ad lasts; real seconds for the card, game seconds for the
/// stand-in), "house_ad_available", "house_ad_fails" (every shown ad reports Failed), and the
/// impression values "house_ad_network", "house_ad_instance", "house_ad_unit",
/// "house_ad_precision" and "house_ad_revenue" (US dollars; below 0: no revenue).
class AdService {
public:
    using RewardedListener = std::function<void(RewardedResult, const AdRequest&)>;
    using ImpressionListener = std::function<void(const ImpressionData&)>;

    virtual ~AdService() = default;

    /// Reads the tuning; the other calls work after it.
    virtual void Initialize(bool debug);
    bool IsInitialized() const { return initialized_; }
    /// True when a rewarded ad can be shown now.
    bool IsRewardedAvailable() const;
    /// Shows a rewarded ad; the result arrives later through the rewarded listeners. Ignored
    /// (with one log line) when no ad is available.
    void ShowRewarded(AdCategory category, AdPlacement placement, const std::string& itemId);
    /// True while an ad is on screen (its result not delivered yet).
    bool IsShowing() const { return showing_.has_value(); }

    int AddRewardedListener(RewardedListener listener);
    void RemoveRewardedListener(int id);
    int AddImpressionListener(ImpressionListener listener);
    void RemoveImpressionListener(int id);

    /// Advances the service by one frame (called by the scene's AdServiceHost).
    virtual void Tick(float gameDelta, float realDelta);
    /// The scene's host; an ad on screen when the host goes (the scene ends) is dropped unanswered.
    void Attach(AdServiceHost* host) { host_ = host; }
    void Detach(AdServiceHost* host);

    /// The service of this thread (a stand-in until one is chosen).
    static AdService& Current();
    static void Use(std::unique_ptr<AdService> service);
    /// Picks the service as SDL picks a driver: env PINFALL_ADS ("house" or "standin") first,
    /// else the house-ad card in a window and the stand-in without one.
    static void Choose(bool windowed);

protected:
    /// Whether this kind of service could show an ad now (tuning and host allowing).
    virtual bool Available() const = 0;
    /// Puts the ad on screen.
    virtual void Present(const AdRequest& request) = 0;
    /// Called when the ad on screen is dropped unanswered (the scene ended).
    virtual void Dropped() {}
    /// Ends the ad on screen with this result; does nothing when none is on screen.
    void Deliver(RewardedResult result);
    void AnnounceImpression();

    AdServiceHost* host_ = nullptr;
    float seconds_ = 5;
    bool available_ = true;
    bool fails_ = false;
    ImpressionData impression_;

private:
    bool initialized_ = false;
    std::optional<AdRequest> showing_;
    int nextId_ = 1;
    std::map<int, RewardedListener> rewarded_;
    std::map<int, ImpressionListener> impressions_;
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "ads/AdsType.hpp"
#include "foundation/Singleton.hpp"
#include "platform/Routine.hpp"
#include "platform/kit/AdService.hpp"
#include "platform/kit/TuningKeys.hpp"

class AdsPopUp;
class AutoDropToggle;
class GemsOfferedPopUp;
class JackPotView;
class MultiplyGatesView;
class NoRiskZoneView;
class XSelectViewController;

/// The rewarded-ad dispatcher: asks the ad service for an ad on behalf of the offers, grants
/// what a finished ad or a spent ticket pays for, and runs the automatic boost offer.
///
/// The automatic offer: armed at start when "game_ads_activation" is set, and by every finished
/// ad, spent ticket or closed automatic offer. One offer timer at most waits (first-display time
/// minus dating time; none when that is 0 or less) and then, when an ad can be shown, opens the
/// boost popup by itself; either way the timer is idle afterwards. An ad that failed or was
/// skipped leaves it idle. After a closed offer the wait is at least kMinimumOfferWait seconds,
/// so that a closed offer does not come straight back.
///
/// An offer the player did not ask for never takes the screen from them: when its wait is over
/// it waits on while any popup, screen or ad is shown, while AUTO drops, and until the player's
/// last click or key is `quietSeconds` old; then it opens alone. (A boost popup the player
/// opened themselves is marked automatic instead, as before.)
class AdsManager : public Misc::Singleton<AdsManager> {
public:
    static constexpr const char* noRiskZoneKey = kAdsKinds[0].id;
    static constexpr const char* goldenBallKey = kAdsKinds[1].id;
    static constexpr const char* multiplyGatesKey = kAdsKinds[2].id;
    static constexpr const char* JackpotKey = kAdsKinds[3].id;
    static constexpr const char* RowUnlockKey = kAdsKinds[4].id;
    static constexpr const char* GemsOfferedKey = kAdsKinds[5].id;
    /// The shortest wait after the player closed an automatic offer.
    static constexpr int kMinimumOfferWait = 10;

    MultiplyGatesView* multiplyGatesView = nullptr;
    NoRiskZoneView* noRiskZone = nullptr;
    JackPotView* jackPotView = nullptr;
    XSelectViewController* xSelectViewController = nullptr;
    GemsOfferedPopUp* gemsOfferedPopUp = nullptr;
    int32_t _firstInterDisplayTimeAfterStart = engine::tuning::kFirstOfferTime.IntDefault();  // s
    int32_t auto_rewarded_dating_before_interstitial =
        engine::tuning::kOfferDatingTime.IntDefault();  // s
    AdsPopUp* adsPopUp = nullptr;
    /// The player's AUTO: an automatic offer waits while it drops.
    const AutoDropToggle* autoDrop = nullptr;
    /// Game seconds after the player's last click or key before an automatic offer may open
    /// (assets/ui/offers.json "autoOffer").
    float quietSeconds = 1.5f;
    /// The kind of the latest request (what the player last asked for); a result is granted by
    /// the kind of its own request, never by this.
    AdsType type = AdsType::NoRiskZone;

    void Start() override;
    void OnDestroy() override;

    /// The four boost buttons: open the boost popup for their kind.
    void NoRiskZone();
    void GoldenBall();
    void XLine();
    void JackPot();
    /// Opens the boost popup for one of the four boosts (the buttons, a staged offer).
    void OpenBoost(AdsType kind);

    /// Asks for a rewarded ad for a kind (boost, row or gem popups).
    void ShowRewarded(AdsType getType);
    /// Grants a boost without an ad, after the caller spent a ticket (a golden ball that no
    /// trap can take gives the ticket back). Row and Gem grant nothing here.
    void SkipIt(AdsType value);
    /// Re-arms the automatic offer with the full wait (a finished ad, a spent ticket).
    void RewardedFinish();
    /// The player closed an automatic offer: re-arms it.
    void AutoPopUpsClose();
    /// The ad service's answer to the request for `kind`.
    void RewardedAdResultCallback(engine::RewardedResult result, AdsType kind);

    /// Whether the kind can be granted now (a golden ball needs a trap that can turn golden).
    static bool CanGrant(AdsType kind);
    /// Game seconds the automatic offer waits; `afterClose`: the player closed an offer.
    int OfferWait(bool afterClose = false) const;
    bool OfferTimerArmed() const { return RunningRoutineCount() > 0; }
    /// Whether an automatic offer may open now (nothing shown, no AUTO, the player quiet).
    bool ScreenFree() const;

private:
    engine::Routine InterstitialTimer(float seconds);
    /// Opens the automatic offer (or marks the shown popup automatic).
    void RandomRewardedPopUp();
    void ArmOfferTimer(bool afterClose);
    /// The reward of a kind; false when nothing could be granted.
    bool Grant(AdsType kind);
    int listener_ = 0;
};

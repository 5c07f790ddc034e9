#include "ads/AdsManager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ads/AdsPopUp.hpp"
#include "ads/BoostGrants.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "ads/SkipTickets.hpp"
#include "ads/TicketNotification.hpp"
#include "board/XSelectViewController.hpp"
#include "foundation/BetterWaitForSeconds.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/AnalyticsEvents.hpp"
#include "platform/kit/TuningKeys.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "presentation/AutoDropToggle.hpp"

namespace {
void LogAdEvent(const char* event, AdsType kind) {
    engine::AnalyticsEvents::LogEvent(event, 0, {{"id", AdsKinds::Id(kind)}});
}
bool Ready(const BoostCountdownView* view) { return !view || view->GetActive(); }
}  // namespace

void AdsManager::Start() {
    engine::AdService& ads = engine::AdService::Current();
    ads.Initialize(false);
    listener_ = ads.AddRewardedListener(
        [this](engine::RewardedResult result, const engine::AdRequest& request) {
            if (const auto kind = AdsKinds::FromId(request.itemId))
                RewardedAdResultCallback(result, *kind);
            else if (result == engine::RewardedResult::Finished)
                RewardedFinish();
        });
    using engine::tuning::kFirstOfferTime, engine::tuning::kOfferDatingTime,
        engine::tuning::kAdsActivation;
    _firstInterDisplayTimeAfterStart =
        engine::RemoteTuning::GetInt(kFirstOfferTime.name, kFirstOfferTime.IntDefault());
    auto_rewarded_dating_before_interstitial =
        engine::RemoteTuning::GetInt(kOfferDatingTime.name, kOfferDatingTime.IntDefault());
    SkipTickets::GiveStartingTickets();
    if (engine::RemoteTuning::GetBool(kAdsActivation.name, kAdsActivation.BoolDefault()))
        ArmOfferTimer(false);
}

void AdsManager::OnDestroy() {
    engine::AdService::Current().RemoveRewardedListener(listener_);
    Misc::Singleton<AdsManager>::OnDestroy();
}

void AdsManager::NoRiskZone() { OpenBoost(AdsType::NoRiskZone); }
void AdsManager::GoldenBall() { OpenBoost(AdsType::GoldenBall); }
void AdsManager::XLine() { OpenBoost(AdsType::XLine); }
void AdsManager::JackPot() { OpenBoost(AdsType::JackPot); }

void AdsManager::OpenBoost(AdsType kind) {
    if (!AdsKinds::IsBoost(kind)) return;
    type = kind;
    if (adsPopUp) adsPopUp->PopUpOpen(type, false);
}

int AdsManager::OfferWait(bool afterClose) const {
    // Taken in whole seconds like the tuning; 0 or less shows the offer at once.
    const int64_t wait =
        int64_t{_firstInterDisplayTimeAfterStart} - auto_rewarded_dating_before_interstitial;
    if (afterClose && wait < kMinimumOfferWait) return kMinimumOfferWait;
    return static_cast<int>(std::clamp<int64_t>(wait, 0, INT32_MAX));
}

void AdsManager::ArmOfferTimer(bool afterClose) {
    const int wait = OfferWait(afterClose);
    if (afterClose && wait != OfferWait(false))
        // Without the floor a closed offer would reopen the moment it closed, for ever.
        engine::Log::Info(fmt::format(
            "Automatic offer: brevont_ads_interstitial_first_int_display_after_start ({}) minus "
            "auto_rewarded_dating_before_interstitial ({}) is below {} s; a closed offer comes "
            "back after {} s",
            _firstInterDisplayTimeAfterStart, auto_rewarded_dating_before_interstitial,
            kMinimumOfferWait, kMinimumOfferWait));
    // One offer timer at most: a new one replaces the one waiting.
    StopAllCoroutines();
    StartCoroutine(InterstitialTimer(static_cast<float>(wait)));
}

bool AdsManager::ScreenFree() const {
    if (autoDrop && autoDrop->IsOn()) return false;
    return engine::ScreenOwner::IsFree(scene().Time(), quietSeconds);
}

engine::Routine AdsManager::InterstitialTimer(float seconds) {
    if (seconds > 0) co_await Controllers::BetterWaitForSeconds::Wait(seconds);
    // The player's own boost popup is open: it becomes the automatic offer.
    if (adsPopUp && adsPopUp->IsShown()) {
        if (engine::AdService::Current().IsRewardedAvailable()) adsPopUp->AutoChangedTrue();
        co_return;
    }
    if (!ScreenFree()) {
        engine::Log::Info("Automatic offer waits: the screen is busy");
        co_await engine::WaitWhile{[this] { return !ScreenFree(); }};
    }
    // The timer ends either way: with no ad to show now it stays idle until an ad finishes, a
    // ticket is spent or an automatic offer is closed.
    if (engine::AdService::Current().IsRewardedAvailable()) RandomRewardedPopUp();
}

void AdsManager::RandomRewardedPopUp() {
    if (!adsPopUp) return;
    if (adsPopUp->IsShown()) {
        adsPopUp->AutoChangedTrue();
        return;
    }
    const int draw = engine::Random::Range(0, 4);
    type = static_cast<AdsType>(draw);
    // While any timed boost runs, the offer is the golden ball, which has no countdown.
    if (type != AdsType::GoldenBall &&
        (!Ready(multiplyGatesView) || !Ready(jackPotView) || !Ready(noRiskZone)))
        type = AdsType::GoldenBall;
    // A golden ball no trap can take opens greyed out: it says why and takes nothing.
    adsPopUp->PopUpOpen(type, true);
}

bool AdsManager::CanGrant(AdsType kind) {
    return kind != AdsType::GoldenBall || BoostGrants::CanGrantGoldenBall();
}

void AdsManager::ShowRewarded(AdsType getType) {
    engine::AdService& ads = engine::AdService::Current();
    if (!ads.IsRewardedAvailable()) return;
    if (!CanGrant(getType)) {
        engine::Log::Info("Golden ball: no trap can turn golden now; no ad is shown");
        return;
    }
    if (adsPopUp) adsPopUp->Hide();
    type = getType;
    StopAllCoroutines();
    if (!AdsKinds::IsKnown(type)) return;
    ads.ShowRewarded(AdsKinds::Category(type), engine::AdPlacement::NormalLevel,
                     AdsKinds::Id(type));
    LogAdEvent("rw_ad_tapped", type);
}

bool AdsManager::Grant(AdsType kind) {
    bool granted = true;
    switch (kind) {
        case AdsType::NoRiskZone:
        case AdsType::GoldenBall:
        case AdsType::XLine:
        case AdsType::JackPot: granted = BoostGrants::Grant(kind); break;
        case AdsType::Row:
            if (xSelectViewController) xSelectViewController->RowAdsFinish();
            return xSelectViewController != nullptr;
        case AdsType::Gem:
            if (gemsOfferedPopUp) gemsOfferedPopUp->AdsFinish();
            return gemsOfferedPopUp != nullptr;
        default: return false;
    }
    if (granted) engine::Log::Info("Boost granted: " + AdsKinds::Id(kind));
    return granted;
}

void AdsManager::RewardedAdResultCallback(engine::RewardedResult result, AdsType kind) {
    static const char* const kEnds[] = {"failed", "skipped", "finished"};
    const int end = static_cast<int>(result);
    engine::Log::Info("Rewarded ad " + AdsKinds::Id(kind) + ": " +
                      (end >= 0 && end <= 2 ? kEnds[end] : "unknown result"));
    if (result == engine::RewardedResult::Failed) {
        // Nothing granted, and the automatic offer stays idle until the next finished ad or
        // spent ticket.
        if (AdsKinds::IsKnown(kind)) LogAdEvent("rw_ad_failed", kind);
        return;
    }
    if (result != engine::RewardedResult::Finished) return;  // skipped: the same
    if (AdsKinds::IsKnown(kind)) {
        if (Grant(kind)) {
            LogAdEvent("rw_ad_completed", kind);
        } else if (kind == AdsType::GoldenBall) {
            // The board changed under the ad and no trap could turn golden: the player watched
            // for nothing, so a ticket makes it good.
            SkipTickets::Refund();
            ticket.Raise();
            engine::Log::Info("Golden ball: no trap could turn golden; a ticket is given instead");
        }
    }
    RewardedFinish();
}

void AdsManager::SkipIt(AdsType value) {
    if (value == AdsType::NoRiskZone || value == AdsType::GoldenBall || value == AdsType::XLine ||
        value == AdsType::JackPot) {
        if (!Grant(value)) {
            SkipTickets::Refund();  // the caller's ticket bought nothing
            engine::Log::Info("Golden ball: no trap could turn golden; the ticket is kept");
        }
    }
    RewardedFinish();
}

void AdsManager::RewardedFinish() { ArmOfferTimer(false); }

void AdsManager::AutoPopUpsClose() { ArmOfferTimer(true); }

/*
 * Holds the state common to the ad services and leaves the showing itself to the derived class.
 * ShowRewarded records the request and calls Present; the derived class later calls Deliver, which
 * clears the request and passes it to the listeners with the result. The recorded request is what
 * marks an ad as on screen, so it blocks a second ad until Deliver or Detach clears it. Each
 * thread has its own current service, created on first use if none was chosen.
 */
#include "platform/kit/AdService.hpp"

#include <fmt/format.h>

#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/HeadlessAdService.hpp"
#include "platform/kit/HouseAdService.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace engine {
namespace {
// Per thread: the tools run headless game scenes on worker threads, each with its own ads.
std::unique_ptr<AdService>& Slot() {
    thread_local std::unique_ptr<AdService> service;
    return service;
}
}  // namespace

void AdService::Initialize(bool /*debug*/) {
    initialized_ = true;
    using namespace tuning;
    auto text = [](const TuningKey& key) {
        return RemoteTuning::GetString(key.name, std::string(key.text));
    };
    seconds_ = RemoteTuning::GetFloat(kHouseAdSeconds.name, kHouseAdSeconds.FloatDefault());
    if (seconds_ < 0) {
        RemoteTuning::WarnOnce(kHouseAdSeconds.name,
                               fmt::format("Tuning value \"{}\" is below 0; using {}",
                                           kHouseAdSeconds.name, kHouseAdSeconds.FloatDefault()));
        seconds_ = kHouseAdSeconds.FloatDefault();
    }
    available_ = RemoteTuning::GetBool(kHouseAdAvailable.name, kHouseAdAvailable.BoolDefault());
    fails_ = RemoteTuning::GetBool(kHouseAdFails.name, kHouseAdFails.BoolDefault());
    impression_.adNetwork = text(kHouseAdNetwork);
    impression_.instanceName = text(kHouseAdInstance);
    impression_.adUnit = text(kHouseAdUnit);
    impression_.precision = text(kHouseAdPrecision);
    // A double from the file to the analytics line: 0.01 stays 0.01, not 0.009999999776...
    const double revenue = RemoteTuning::GetDouble(kHouseAdRevenue.name, kHouseAdRevenue.number);
    // Below 0 means that no revenue is reported, which listeners can tell apart from a revenue of
    // 0.
    impression_.revenue = revenue >= 0 ? std::optional<double>(revenue) : std::nullopt;
}

bool AdService::IsRewardedAvailable() const { return initialized_ && !showing_ && Available(); }

void AdService::ShowRewarded(AdCategory category, AdPlacement placement,
                             const std::string& itemId) {
    if (!IsRewardedAvailable()) {
        Log::Info("Rewarded ad " + itemId + " not available");
        return;
    }
    // Recorded before Present, so the service already counts as showing while the derived class
    // puts the ad up.
    showing_ = AdRequest{category, placement, itemId};
    Present(*showing_);
}

int AdService::AddRewardedListener(RewardedListener listener) {
    // Both kinds of listener draw from one counter, so an id is not shared between the two maps.
    // Ids start at 1.
    rewarded_.emplace(nextId_, std::move(listener));
    return nextId_++;
}
void AdService::RemoveRewardedListener(int id) { rewarded_.erase(id); }
int AdService::AddImpressionListener(ImpressionListener listener) {
    impressions_.emplace(nextId_, std::move(listener));
    return nextId_++;
}
void AdService::RemoveImpressionListener(int id) { impressions_.erase(id); }

void AdService::Tick(float, float) {}

void AdService::Detach(AdServiceHost* host) {
    // A host that has already been replaced must not clear its successor or drop the ad now on
    // screen.
    if (host_ != host) return;
    host_ = nullptr;
    if (showing_) {
        // Cleared first, so a Deliver that still arrives finds no request and reaches no listener.
        showing_.reset();
        Dropped();
    }
}

void AdService::Deliver(RewardedResult result) {
    if (!showing_) return;
    const AdRequest request = *showing_;
    showing_.reset();            // before the listeners: a reward may ask for the next ad at once
    // The loop runs over the copy, so a listener removed during it still hears this result, and
    // one added during it waits for the next.
    auto listeners = rewarded_;  // a listener may remove itself
    for (auto& [id, listener] : listeners)
        if (listener) listener(result, request);
}

void AdService::AnnounceImpression() {
    auto listeners = impressions_;
    for (auto& [id, listener] : listeners)
        if (listener) listener(impression_);
}

AdService& AdService::Current() {
    auto& service = Slot();
    if (!service) service = std::make_unique<HeadlessAdService>();
    return *service;
}

// Destroys the previous service along with its listeners and tuning, so references from Current
// end here, and the new one needs its own Initialize and listeners.
void AdService::Use(std::unique_ptr<AdService> service) { Slot() = std::move(service); }

void AdService::Choose(bool windowed) {
    const char* asked = std::getenv("PINFALL_ADS");
    // An unset variable and an empty one both leave the choice to the mode, without a warning.
    const std::string name = asked ? asked : "";
    bool house = windowed;
    if (name == "house") {
        house = true;
    } else if (name == "standin") {
        house = false;
    } else if (!name.empty()) {
        Log::Warning("PINFALL_ADS=" + name +
                     " is neither \"house\" nor \"standin\"; choosing by the mode");
    }
    if (house)
        Use(std::make_unique<HouseAdService>());
    else
        Use(std::make_unique<HeadlessAdService>());
}

}  // namespace engine

/*
 * Works out a money offer from the wallet's balance and pays it after an ad or a ticket. Awake
 * reads the multiplier, OnEnable turns balance and multiplier into rewardedValue, and AdsFinish
 * pays that stored value without working it out again. AdsClick and SkipIt are the two ways to
 * take the offer, and isAuto, set by the method that opened it, decides whether SkipIt accepts a
 * ticket.
 */
#include "ads/GemsOfferedPopUp.hpp"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdsManager.hpp"
#include "ads/SkipTickets.hpp"
#include "ads/TicketNotification.hpp"
#include "core/Money.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Extension.hpp"
#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {
const BigInt kLeastOffer(10000);
}

// The comparison alone would let NaN through, since NaN <= 0 is false; the finite test catches it
// along with infinity.
float GemsOfferedPopUp::TunedMultiplier() {
    const float value = engine::RemoteTuning::GetFloat(engine::tuning::kGemOfferedMultiplier.name,
                                                       kDefaultMultiplier);
    // Zero or less would offer nothing or take money away; the offer must always pay.
    if (!std::isfinite(value) || value <= 0) {
        engine::RemoteTuning::WarnOnce(
            "gem_offered_multiplier",
            fmt::format(
                "Tuning value \"gem_offered_multiplier\" = {} is not a number above 0; using {}",
                value, kDefaultMultiplier));
        return kDefaultMultiplier;
    }
    return value;
}

void GemsOfferedPopUp::Awake() { gemOfferedMultiplier = TunedMultiplier(); }

void GemsOfferedPopUp::OnEnable() {
    CalculateAddGem();
    engine::Log::Info("Gem offer: " + rewardedValue.ToString());
}

void GemsOfferedPopUp::CalculateAddGem() {
    auto* wallet = MoneyManager::Instance();
    // A missing wallet counts as a balance of 0, which falls under kLeastOffer and so gets the
    // fixed 10,000.
    const BigInt balance = wallet ? wallet->GetMoney() : BigInt(0);
    rewardedValue =
        balance < kLeastOffer ? kLeastOffer : MultiplyWithFixedPoint(balance, gemOfferedMultiplier);
    if (gemText) gemText->text = gem + FormatMoney(rewardedValue) + "<sprite=0> ";
}

void GemsOfferedPopUp::OpenAuto() {
    isAuto = true;
    if (multiButtonImage && skipItOff) multiButtonImage->sprite = skipItOff;
    if (multiButton) multiButton->interactable = false;
    if (title && !titleAuto.empty()) title->text = titleAuto;
    Misc::Extension::Show(gameObject());
}

// The same object serves both modes, so this sets again the face, button and headline that
// OpenAuto may have changed. An empty headline leaves the present text alone.
void GemsOfferedPopUp::OpenDefault() {
    isAuto = false;
    if (multiButtonImage) multiButtonImage->sprite = skipIt;
    // Without a ticket USE TICKET looks unusable, and says why when pressed.
    if (multiButton) multiButton->interactable = SkipTickets::Held() > 0;
    if (title && !titleDefault.empty()) title->text = titleDefault;
    Misc::Extension::Show(gameObject());
}

// Nothing is paid here: the pop-up hides at once, and rewardedValue has to keep its value until
// AdsFinish runs.
void GemsOfferedPopUp::AdsClick() {
    if (auto* ads = AdsManager::Instance()) ads->ShowRewarded(adsType);
    Close();
}

void GemsOfferedPopUp::AdsFinish() {
    if (auto* wallet = MoneyManager::Instance()) {
        wallet->AddMoney(rewardedValue, 1.5f, true);
        engine::Log::Info("Gems offered: paid " + rewardedValue.ToString());
    }
    Close();
}

void GemsOfferedPopUp::SkipIt() {
    // Tested before Spend, so that a press in automatic mode costs no ticket.
    if (isAuto) return;
    if (!SkipTickets::Spend()) return;
    if (auto* ads = AdsManager::Instance()) ads->RewardedFinish();
    AdsFinish();
    // Raised after Spend has stored the new count, because listeners read the count afresh.
    ticket.Raise();
}

void GemsOfferedPopUp::Close() { Misc::Extension::Hide(gameObject()); }

void GemsOfferedPopUp::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(gemText, map);
    engine::RemapRef(multiButtonImage, map);
    engine::RemapRef(multiButton, map);
    engine::RemapRef(title, map);
}

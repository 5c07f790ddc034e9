/*
 * Offers the slot count at the current unlock level and takes an ad or a ticket for it. OnEnable
 * writes the headline afresh at each opening, since the level may have moved on. Both AdsClick and
 * SkipIt end in Close, which also restores the look of the selected count.
 */
#include "ads/RowAdsPopUp.hpp"

#include "ads/AdsManager.hpp"
#include "ads/SkipTickets.hpp"
#include "ads/TicketNotification.hpp"
#include "board/GameManager.hpp"
#include "board/XSelectViewController.hpp"
#include "foundation/Extension.hpp"
#include "platform/Log.hpp"
#include "platform/physics/SlotCounts.hpp"

void RowAdsPopUp::OnEnable() {
    // Without a ticket USE TICKET looks unusable, and says why when pressed.
    if (ticketButton) ticketButton->interactable = SkipTickets::Held() > 0;
    const std::string count =
        std::to_string(engine::SlotCounts::AtIndex(XSelectViewController::UnlockLevel()));
    engine::Log::Info("Row unlock offer: " + count + " slots");
    if (!title) return;
    std::string text = titleFormat;
    // Only the first {} is replaced; a format without one is shown as it stands.
    if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, count);
    title->text = text;
}

void RowAdsPopUp::AdsClick() {
    if (auto* ads = AdsManager::Instance()) ads->ShowRewarded(adsType);
    Close();
}

void RowAdsPopUp::SkipIt() {
    // The ticket is taken first, so a failed Spend leaves the offer open and grants nothing.
    if (!SkipTickets::Spend()) return;
    if (auto* gm = GameManager::Instance())
        if (auto* counts = gm->GetXSelectViewController()) counts->RowAdsFinish();
    if (auto* ads = AdsManager::Instance()) ads->RewardedFinish();
    Close();
    ticket.Raise();
}

void RowAdsPopUp::Close() {
    Misc::Extension::Hide(gameObject());
    // The selected count lost its look while the offer was open; give it back.
    if (auto* gm = GameManager::Instance())
        if (auto* counts = gm->GetXSelectViewController()) counts->SelectedX(counts->saveID);
}

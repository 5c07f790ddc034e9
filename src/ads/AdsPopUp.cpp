/*
 * Fills the boost popup from its scene entries, shows it and passes the player's choice on.
 * PopUpOpen stores the kind in openType, and the ad request, the ticket path and the grant check
 * read it from there. isAuto is kept from opening to closing, where it decides whether the manager
 * is told.
 */
#include "ads/AdsPopUp.hpp"

#include "ads/AdsManager.hpp"
#include "ads/SkipTickets.hpp"
#include "ads/TicketNotification.hpp"
#include "foundation/Extension.hpp"
#include "platform/Log.hpp"

std::string AdsPopUp::TriggerFor(AdsType type) { return AdsKinds::Trigger(type); }

void AdsPopUp::PopUpOpen(AdsType type, bool automatic) {
    isAuto = automatic;
    // No break here: with two entries of one kind, the later one's title, text and icon stay.
    for (const PopUp& entry : PopUps) {
        if (entry.type != type) continue;
        if (title) title->text = entry.title;
        if (desc) desc->text = entry.desc;
        if (iconImage) iconImage->sprite = entry.icon;
        openType = type;
        Misc::Extension::Show(gameObject());
        if (const std::string trigger = TriggerFor(entry.type); animator && !trigger.empty())
            animator->SetTrigger(trigger);
    }
    if (!IsShown()) return;
    engine::Log::Info("Boost offer: " + AdsKinds::Id(openType) + (isAuto ? " (automatic)" : ""));
    const bool grantable = AdsManager::CanGrant(openType);
    // Comes after the loop, since it replaces the description the entry has just set.
    if (!grantable && desc && !unavailableDesc.empty()) desc->text = unavailableDesc;
    if (watchButton) watchButton->interactable = grantable;
    // USE TICKET looks unusable, and says why when pressed, without a ticket to spend.
    if (ticketButton) ticketButton->interactable = grantable && SkipTickets::Held() > 0;
}

void AdsPopUp::ClickAds() {
    if (auto* ads = AdsManager::Instance()) ads->ShowRewarded(openType);
}

void AdsPopUp::SkipIt() {
    // A golden ball no trap can take is not worth a ticket.
    if (!AdsManager::CanGrant(openType)) return;
    // Without a ticket the popup stays open and nothing is granted.
    if (!SkipTickets::Spend()) return;
    if (auto* ads = AdsManager::Instance()) ads->SkipIt(openType);
    // Hide rather than PopUpClose, which would report an automatic offer as closed by the player.
    Hide();
    ticket.Raise();
}

void AdsPopUp::PopUpClose() {
    Hide();
    if (isAuto)
        if (auto* ads = AdsManager::Instance()) ads->AutoPopUpsClose();
}

void AdsPopUp::Hide() { Misc::Extension::Hide(gameObject()); }

bool AdsPopUp::IsShown() const { return gameObject().ActiveInHierarchy(); }

void AdsPopUp::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(title, map);
    engine::RemapRef(desc, map);
    engine::RemapRef(iconImage, map);
    engine::RemapRef(animator, map);
    engine::RemapRef(watchButton, map);
    engine::RemapRef(ticketButton, map);
}

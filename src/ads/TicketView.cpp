/*
 * Redraws the ticket count on each `ticket` notification, and once on enabling because changes
 * made while disabled were not heard.
 */
#include "ads/TicketView.hpp"

#include <string>

#include "ads/TicketNotification.hpp"
#include "foundation/Constants.hpp"

void TicketView::OnEnable() {
    if (subscription_ == 0) subscription_ = ticket.Subscribe([this] { TextLoad(); });
    TextLoad();
}

void TicketView::OnDisable() {
    ticket.Unsubscribe(subscription_);
    // 0 means not subscribed, which lets OnEnable subscribe again.
    subscription_ = 0;
}

void TicketView::OnDestroy() { OnDisable(); }

void TicketView::TextLoad() {
    if (ticketText) ticketText->text = std::to_string(Misc::Constants::GetSkipIt());
}

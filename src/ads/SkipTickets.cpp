/*
 * Changes the stored ticket count and saves it straight away. Nothing here raises the `ticket`
 * notification, so callers that want the counters redrawn raise it themselves afterwards.
 */
#include "ads/SkipTickets.hpp"

#include <string>

#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {
const std::string kStartingTicketsKey = "StartingTickets";
}

bool SkipTickets::Spend() {
    if (Misc::Constants::GetSkipIt() < 1) return false;
    // The argument is a change, not a new total: with 3 tickets held, -1 leaves 2.
    Misc::Constants::SetSkipIt(-1);
    engine::SettingsStore::Shared().Save();
    return true;
}

int SkipTickets::Held() { return Misc::Constants::GetSkipIt(); }

void SkipTickets::Refund() {
    Misc::Constants::SetSkipIt(1);
    engine::SettingsStore::Shared().Save();
}

void SkipTickets::GiveStartingTickets() {
    auto& store = engine::SettingsStore::Shared();
    // Once the key exists, a later change of the tuning value gives nothing more.
    if (store.HasKey(kStartingTicketsKey)) return;
    const engine::TuningKey& starting = engine::tuning::kStartingTickets;
    int tickets = engine::RemoteTuning::GetInt(starting.name, starting.IntDefault());
    if (tickets < starting.min) {
        engine::RemoteTuning::WarnOnce(starting.name,
                                       "Tuning value \"starting_tickets\" is below 0; giving none");
        tickets = 0;
    }
    // A fresh folder holds 0 tickets and no key of this gift until one is given.
    if (tickets == 0) return;
    Misc::Constants::SetSkipIt(tickets);
    // Written before the single Save, so the gift and its mark are stored together.
    store.SetInt(kStartingTicketsKey, tickets);
    store.Save();
}

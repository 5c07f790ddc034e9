#pragma once

/// The player's skip tickets, kept under the stored "SkipIt" count. Every change is saved at
/// once, so a ticket spent or given is not lost when the game quits before the next save.
class SkipTickets {
public:
    /// Spends one ticket; false (and nothing changes) when the player holds none.
    static bool Spend();
    /// Tickets the player holds now.
    static int Held();
    /// Gives a spent ticket back (a boost that turned out impossible).
    static void Refund();
    /// Gives "starting_tickets" (tuning; none by default) once per data folder, remembered
    /// under "StartingTickets"; while the gift is 0 nothing is written.
    static void GiveStartingTickets();
};

#pragma once

/// The player's skip tickets, kept under the stored "SkipIt" count. Every change is saved at
/// once, so a ticket spent or given is not lost when the game quits before the next save.
class SkipTickets {
public:
    /// Spends one ticket; false (and nothing changes) when the player holds none.
    static bool Spend();
    /// Gives a spent ticket back (a boost that turned out impossible).
    static void Refund();
    /// Gives "starting_tickets" (tuning) once per data folder, so a new player can
    /// try a ticket; remembered under "StartingTickets".
    static void GiveStartingTickets();
};

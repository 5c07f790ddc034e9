#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/BigInt.hpp"
#include "platform/physics/SlotCounts.hpp"

/// The stakes of bought balls still falling. Each bought ball's value and the multiplier its
/// recorded drop lands in are kept in the settings store from the drop (written by the save that
/// takes the bet) until its landing (removed by the save that pays it). A game that ends without
/// landing its balls, killed or crashed, finds them at its next start and pays each exactly once.
/// Extra balls from multiplier lines are never bought and have no stake. A landing whose
/// payment waits for the next save is noted at once in a file beside the store, so that a restart
/// can tell it from a ball still falling; the note only shapes what the restart says, never what
/// it pays.
namespace StakeBook {

/// One bought ball in flight.
struct Stake {
    BigInt value;          ///< what it pays times the multiplier: the bet, x5 once golden
    float multiplier = 0;  ///< the multiplier of the slot its recorded drop lands in
    int risk = 0;          ///< the risk it was dropped under
    int slots = engine::SlotCounts::kMin;  ///< the board it was dropped on
    float startX = 0;                      ///< where it started
    /// What the ball pays when it lands where its drop was recorded to land.
    BigInt Payout() const;
};

/// The store keys of stakes begin with this.
inline constexpr const char* kKeyPrefix = "InFlight.";
/// Once the noted landings reach this size (a long run in which balls never stop falling), a
/// drop keeps only the notes whose landings are still unsaved (tests lower it).
inline long notesLimitBytes = 64L * 1024;

/// Records a stake (saved with the store's next save) and returns its id, above 0.
long Open(const Stake& stake);
/// The ball became worth `value` (a golden trap): saved with the next save.
void Revalue(long id, const BigInt& value);
/// The ball landed and is being paid `payout`: its stake goes with the save that pays it. True
/// when the store already holds the stake, saved and unchanged since, paying exactly `payout`:
/// a restart would pay the same, so the landing needs no save of its own and goes with the next.
bool Close(long id, const BigInt& payout);

/// A stake found in the store; `stake` is empty when the stored text is not one.
struct Found {
    std::string key;
    std::optional<Stake> stake;
    bool landed = false;  ///< the ball had landed, its payment not yet saved, when the game stopped
};
/// Every stake in the store, oldest first.
std::vector<Found> All();
/// Forgets the landings noted so far: the stakes they were noted for are settled and saved.
void ForgetLandings();

std::string Encode(const Stake& stake);
std::optional<Stake> Decode(const std::string& text);

}  // namespace StakeBook

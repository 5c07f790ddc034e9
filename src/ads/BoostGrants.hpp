#pragma once

#include <string_view>

#include "ads/AdsType.hpp"

/// What a granted boost does on the board, the same for a watched ad, a spent ticket and the
/// developers' free boosts: the countdown view first, then the feature.
namespace BoostGrants {

/// No-risk zone: its countdown starts, no slot pays below 1 until it ends.
void NoRiskZone();
/// Golden ball: one shown, plain trap turns golden. False when no trap could.
bool GoldenBall();
/// Whether a golden ball could be granted now (a shown, plain trap exists).
bool CanGrantGoldenBall();
/// Multiplier lines: their countdown starts, four lines show.
void XLine();
/// Jackpot: its countdown starts, one slot takes the row's top multiplier.
void JackPot();

/// Grants one of the four boosts; false for another kind or a golden ball that no trap could
/// take.
bool Grant(AdsType kind);
/// Grants the boost of that `--boost` name (AdsKinds::BoostOptions); false for another name or
/// a golden ball that no trap could take.
bool Grant(std::string_view name);

}  // namespace BoostGrants

#include "ads/BoostGrants.hpp"

// Placeholder bodies: the boosts themselves come next.
namespace BoostGrants {
void NoRiskZone() {}
bool GoldenBall() { return false; }
bool CanGrantGoldenBall() { return false; }
void XLine() {}
void JackPot() {}
}  // namespace BoostGrants

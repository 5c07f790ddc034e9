#pragma once

#include <string>

namespace Presentation {

/// The player's reduced-motion choice, stored under "reducedMotion" (0 full motion, the
/// default; 1 reduced: no flashes, no pin flash, big-win banners that appear without moving).
/// Read at the moment an effect starts, so a change on the settings screen applies at once.
struct MotionSetting {
    static const std::string Key;
    static bool Reduced();
    /// Stores the choice and saves the store at once.
    static void SetReduced(bool reduced);
};

}  // namespace Presentation

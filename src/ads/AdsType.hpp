#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kit/AdService.hpp"

/// Kinds of boost and offer a rewarded ad or a ticket pays for.
enum class AdsType : int32_t {
    NoRiskZone = 0,
    GoldenBall = 1,
    XLine = 2,
    JackPot = 3,
    Row = 4,
    Gem = 5
};

/// The per-kind facts: the ad's item id (also the "id" of every analytics event) and category.
struct AdsKinds {
    /// One of the six kinds (a stored or cast value may be none).
    static bool IsKnown(AdsType type);
    /// "no_risk_zone", "golden_ball", ...; empty for an unknown kind.
    static std::string Id(AdsType type);
    static engine::AdCategory Category(AdsType type);
    /// The kind whose id this is.
    static std::optional<AdsType> FromId(const std::string& id);
};

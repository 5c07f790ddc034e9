#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// Every name one kind goes by. These texts leave the game (ad requests, analytics, the command
/// line) or come into it (assets/ui/offers.json): each is written here once and never changes.
struct AdsKindNames {
    AdsType type;
    const char* id;        ///< the ad's item id and the "id" of every analytics event
    const char* dataName;  ///< its "type" in assets/ui/offers.json
    const char* option;    ///< its `--boost` name; empty for the row and gem offers
    const char* trigger;   ///< the boost popup's animation trigger; empty for row and gem
};

/// The six kinds in AdsType order; the first kBoostCount are the boosts, in button order.
inline constexpr std::array<AdsKindNames, 6> kAdsKinds{{
    {AdsType::NoRiskZone, "no_risk_zone", "NoRiskZone", "norisk", "NoRisk"},
    {AdsType::GoldenBall, "golden_ball", "GoldenBall", "golden", "GoldenBall"},
    {AdsType::XLine, "multiply_gates", "XLine", "lines", "Multiple"},
    {AdsType::JackPot, "jack_pot", "JackPot", "jackpot", "JackPot"},
    {AdsType::Row, "row_unlock", "Row", "", ""},
    {AdsType::Gem, "gems_offered", "Gem", "", ""},
}};
inline constexpr int kBoostCount = 4;

/// The per-kind facts, all read from kAdsKinds.
struct AdsKinds {
    /// One of the six kinds (a stored or cast value may be none).
    static bool IsKnown(AdsType type);
    /// One of the four boosts.
    static bool IsBoost(AdsType type);
    /// "no_risk_zone", "golden_ball", ...; empty for an unknown kind.
    static std::string Id(AdsType type);
    static engine::AdCategory Category(AdsType type);
    /// The kind whose id this is.
    static std::optional<AdsType> FromId(std::string_view id);
    /// The kind named so in the offer assets ("NoRiskZone", ... "Row", "Gem").
    static std::optional<AdsType> FromDataName(std::string_view name);
    /// The boost of this `--boost` name ("norisk", "golden", "lines", "jackpot").
    static std::optional<AdsType> FromOption(std::string_view option);
    /// The boost popup's animation trigger; empty for row and gem.
    static std::string Trigger(AdsType type);
    /// The `--boost` names, in button order.
    static std::vector<std::string> BoostOptions();
    /// The boosts' ad ids, in button order.
    static std::vector<std::string> BoostIds();
};

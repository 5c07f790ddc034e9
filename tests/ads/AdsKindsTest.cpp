/*
 * Pins the strings that belong to each AdsType and the lookups in both directions. The rows of
 * kKinds drive the first test from kind to name and back, while the second feeds in names and
 * numbers that fit no kind and expects nothing to be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsPopUp.hpp"
#include "ads/AdsType.hpp"

namespace {

// Every name a kind goes by leaves the game or is stored: ad requests and analytics ("id"),
// the offer assets ("type"), the command line (`--boost`) and the popup's animation.
struct KindCase {
    AdsType type;
    const char* id;
    const char* dataName;
    const char* option;
    const char* trigger;
};

constexpr KindCase kKinds[] = {
    {AdsType::NoRiskZone, "no_risk_zone", "NoRiskZone", "norisk", "NoRisk"},
    {AdsType::GoldenBall, "golden_ball", "GoldenBall", "golden", "GoldenBall"},
    {AdsType::XLine, "multiply_gates", "XLine", "lines", "Multiple"},
    {AdsType::JackPot, "jack_pot", "JackPot", "jackpot", "JackPot"},
    {AdsType::Row, "row_unlock", "Row", "", ""},
    {AdsType::Gem, "gems_offered", "Gem", "", ""},
};

TEST(AdsKinds, EveryKindKeepsItsNamesAndEachNameFindsItsKind) {
    for (const KindCase& k : kKinds) {
        // Adds the id to a failure message, which would otherwise not tell which row of the loop
        // failed.
        SCOPED_TRACE(k.id);
        EXPECT_EQ(AdsKinds::Id(k.type), k.id);
        EXPECT_EQ(AdsKinds::FromId(k.id), k.type);
        EXPECT_EQ(AdsKinds::FromDataName(k.dataName), k.type);
        EXPECT_EQ(AdsPopUp::TriggerFor(k.type), k.trigger);
        // An empty option in the table marks a kind that is not a boost, so Row and Gem must
        // answer false.
        const bool boost = *k.option != '\0';
        EXPECT_EQ(AdsKinds::IsBoost(k.type), boost);
        if (boost) {
            EXPECT_EQ(AdsKinds::FromOption(k.option), k.type);
        }
    }
    // Vectors compare in order, so the sequence of the boosts is fixed too, not just their names.
    EXPECT_EQ(AdsKinds::BoostOptions(),
              (std::vector<std::string>{"norisk", "golden", "lines", "jackpot"}));
    EXPECT_EQ(AdsKinds::BoostIds(), (std::vector<std::string>{"no_risk_zone", "golden_ball",
                                                              "multiply_gates", "jack_pot"}));
}

TEST(AdsKinds, UnknownNamesAndKindsFindNothing) {
    // Near misses: "Jackpot" differs from the option "jackpot" only in its capital, and "NoRisk"
    // is a popup trigger.
    for (const char* name : {"", "NoRisk", "no-risk-zone", "row", "gem", "Jackpot"}) {
        EXPECT_FALSE(AdsKinds::FromId(name)) << name;
        EXPECT_FALSE(AdsKinds::FromOption(name)) << name;
    }
    // A valid id, but the data name is "JackPot"; the two sets of names are not interchangeable.
    EXPECT_FALSE(AdsKinds::FromDataName("jack_pot"));
    EXPECT_FALSE(AdsKinds::FromOption(""));  // row and gem have no --boost name
    const auto stray = static_cast<AdsType>(6);
    EXPECT_FALSE(AdsKinds::IsKnown(stray));
    EXPECT_EQ(AdsKinds::Id(stray), "");
    EXPECT_EQ(AdsKinds::Id(static_cast<AdsType>(-1)), "");
}

}  // namespace

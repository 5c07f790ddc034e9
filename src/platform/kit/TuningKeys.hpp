/*
 * Describes the game's settings as compile-time constants, one per key, and gathers pointers to
 * them in kAll. MarkdownTable() walks kAll in its order and asks each key for its default and
 * range in words. The constants hold only defaults and descriptions, not the values in play. A new
 * key needs both a constant and an entry in kAll with the array size raised: without the entry it
 * never reaches the table, and a size raised without an entry leaves a null pointer that
 * MarkdownTable() would follow.
 */
#pragma once

// Every tuning key the game reads, with its default, the values it takes and what it does: the
// one place a key's name and default are written. README's table of tuning keys is checked
// against this list (tests/platform/kit/TuningKeysTest.cpp). The names are published and keep
// their spelling ("low_percantage" included).

#include <array>
#include <climits>
#include <string>
#include <string_view>

namespace engine {

// An aggregate filled by designated initializers, which must follow the order of the fields here;
// moving a field breaks the constants that name it out of order. The texts are views and pointers
// that own nothing, so they must refer to string literals or other storage that outlives the key.
struct TuningKey {
    // The kind picks which field holds the default and how the range is worded. Text and Record
    // are written alike.
    enum class Kind { Int, Float, Bool, Text, Record };

    const char* name;
    Kind kind;
    // One double serves three kinds, and every int fits in it exactly. For a Text or Record key it
    // stays 0 and says nothing about the default.
    double number = 0;           ///< the default of an Int, Float or Bool key (1 = true)
    std::string_view text = {};  ///< the default of a Text key
    // Both ends belong to the range. Left at INT_MIN and INT_MAX they set no limit, which
    // RangeText() words as "any whole number".
    int min = INT_MIN;           ///< an Int key's values: outside them the default plays
    int max = INT_MAX;
    // RangeText() uses this text for Float, Text and Record keys; a Bool gets fixed words and an
    // Int is worded from min and max.
    std::string_view range = {};  ///< the values a Float, Bool, Text or Record key takes, in words
    std::string_view meaning = {};
    // When set, DefaultText() names this place and looks at neither publishDefault nor the kind,
    // so number and text may stay empty.
    std::string_view asset = {};  ///< where the default is when it is a scene value, else empty
    bool publishDefault = true;   ///< false: README names the default without writing it out

    // The cast drops a fraction toward zero, so an Int key should be given a whole number.
    constexpr int IntDefault() const { return static_cast<int>(number); }
    // Narrowing to float before printing keeps the text short: 1.2 is written as "1.2", the
    // shortest text that reads back as the same float.
    constexpr float FloatDefault() const { return static_cast<float>(number); }
    constexpr bool BoolDefault() const { return number != 0; }
    /// The default as README writes it ("25", "1.2", "false", "house", "from assets/...").
    std::string DefaultText() const;
    /// The values it takes as README writes them ("0 to 100", "1 or more", "true or false").
    std::string RangeText() const;
};

namespace tuning {

using Kind = TuningKey::Kind;

// Being inline, this and the constants below are one object across the whole program, so the
// pointers in kAll are the same wherever the header is included. The default lives in the scene
// file named by asset; the number and text left here are not it.
inline constexpr TuningKey kGameDifficulty{
    .name = "game_difficulty_in_coming_up_with_high_value",
    .kind = Kind::Record,
    .range = "a number XValue and a whole number DropPercentage",
    .meaning =
        "JSON text: the multiplier that counts as a high win and the share of wins that are high, "
        "in percent; played as written, with one warning when XValue is below 1 "
        "(high wins then include slots below 1x and no drop is a modest win: "
        "such a drop takes the bet and drops no ball) or DropPercentage is above 100 "
        "(every win high) or below 0 (none); a record whose numbers no field holds (text, "
        "a fraction of a percent) plays the default",
    .asset = "assets/board/slots.json defaultGameDifficulty"};
// No min or max is set on the three win chances, so 120 stays 120 and takes effect as the meaning
// says, instead of falling back to the default. The limits of 0 and 100 are therefore told in the
// meaning, while the range reads "any whole number".
inline constexpr TuningKey kLowPercentage{
    .name = "low_percantage",
    .kind = Kind::Int,
    .number = 5,
    .meaning =
        "win chance of a drop at low risk, percent: above 100 every drop of that risk wins, "
        "below 0 none does (one warning says so)"};
inline constexpr TuningKey kMidPercentage{
    .name = "mid_percentage",
    .kind = Kind::Int,
    .number = 10,
    .meaning =
        "win chance of a drop at mid risk, percent: above 100 every drop of that risk wins, "
        "below 0 none does (one warning says so)"};
inline constexpr TuningKey kHighPercentage{
    .name = "high_percentage",
    .kind = Kind::Int,
    .number = 15,
    .meaning =
        "win chance of a drop at high risk, percent: above 100 every drop of that risk wins, "
        "below 0 none does (one warning says so)"};
// The lower limit of 1 makes 0 or a negative cap fall back to 500 and not stop the balls
// altogether. The range reads "1 or more".
inline constexpr TuningKey kMaxBallsInPlay{
    .name = "max_balls_in_play",
    .kind = Kind::Int,
    .number = 500,
    .min = 1,
    .meaning =
        "most balls multiplier lines may bring about; "
        "a line near the cap adds as many as fit and flashes MAX"};
// 0 is a valid balance here; only a negative one falls back to 10000.
inline constexpr TuningKey kStartCurrency{.name = "game_start_currency",
                                          .kind = Kind::Int,
                                          .number = 10000,
                                          .min = 0,
                                          .meaning = "balance of a fresh installation"};
// With publishDefault false and no asset, DefaultText() gives "built in", so the table shows the
// key without its value. Dropping that flag would print the value in README.
inline constexpr TuningKey kFileScrambleKey{.name = "file_scramble_key",
                                            .kind = Kind::Text,
                                            .text = "5093184",
                                            .range = "exactly 7 digits",
                                            .meaning = "key word of the scrambled save files",
                                            .publishDefault = false};
// The three boost delays leave min unset on purpose of their meaning: with a min of 1, a 0 would
// bring back the 25 seconds and could no longer switch the boost off.
inline constexpr TuningKey kNoRiskZoneDelay{
    .name = "powerup_no_risk_zone_delay",
    .kind = Kind::Int,
    .number = 25,
    .meaning =
        "whole seconds of the no-risk zone's countdown; "
        "0 or less ends the boost right after it is granted (a way to switch it off), "
        "not a whole number counts the default"};
inline constexpr TuningKey kMultiplyGatesDelay{
    .name = "powerup_multiply_gates_delay",
    .kind = Kind::Int,
    .number = 25,
    .meaning =
        "whole seconds of the multiplier lines' countdown; "
        "0 or less ends the boost right after it is granted (a way to switch it off), "
        "not a whole number counts the default"};
inline constexpr TuningKey kJackpotDelay{
    .name = "powerup_jackpot_delay",
    .kind = Kind::Int,
    .number = 25,
    .meaning =
        "whole seconds of the jackpot's countdown; "
        "0 or less ends the boost right after it is granted (a way to switch it off), "
        "not a whole number counts the default"};
// For a Bool any number other than 0 counts as true; 0 is written as "false".
inline constexpr TuningKey kAdsActivation{
    .name = "game_ads_activation",
    .kind = Kind::Bool,
    .number = 0,
    .meaning =
        "automatic boost offers at start; "
        "with false they begin after the first finished ad or spent ticket"};
// With the defaults the first wait is 60 - 6 = 54 seconds. The two keys work as a pair, so
// changing either one moves the offer.
inline constexpr TuningKey kFirstOfferTime{
    .name = "brevont_ads_interstitial_first_int_display_after_start",
    .kind = Kind::Int,
    .number = 60,
    .meaning =
        "seconds; the automatic offer waits this minus the dating time below (0 or less: at once), "
        "then shows one offer if an ad can be shown, and waits again only after a finished ad, "
        "a spent ticket or a closed automatic offer "
        "(an ad that failed or was skipped turns them off until then); "
        "after a close the wait is at least 10 s, with one log line when that floor applies"};
// A value of 60 or more against the default above leaves 0 or less, and the offer then comes at
// once.
inline constexpr TuningKey kOfferDatingTime{
    .name = "auto_rewarded_dating_before_interstitial",
    .kind = Kind::Int,
    .number = 6,
    .meaning = "seconds taken off the automatic offer's wait"};
// A factor and not a percentage: 1.2 pays more than the whole balance, 12,000 for a balance of
// 10,000.
inline constexpr TuningKey kGemOfferedMultiplier{
    .name = "gem_offered_multiplier",
    .kind = Kind::Float,
    .number = 1.2,
    .range = "a finite number above 0",
    .meaning = "share of the balance the coin offer pays, from 10,000 up"};
inline constexpr TuningKey kHouseAdSeconds{
    .name = "house_ad_seconds",
    .kind = Kind::Float,
    .number = 5,
    .range = "0 or more",
    .meaning =
        "how long an ad lasts: real seconds for the house card, game seconds for the stand-in"};
// With this default and the next one, house ads can be shown and do not fail unless a try or test
// says otherwise.
inline constexpr TuningKey kHouseAdAvailable{
    .name = "house_ad_available",
    .kind = Kind::Bool,
    .number = 1,
    .meaning = "for tries and tests: whether a house ad can be shown"};
inline constexpr TuningKey kHouseAdFails{
    .name = "house_ad_fails",
    .kind = Kind::Bool,
    .number = 0,
    .meaning = "for tries and tests: whether every house ad fails"};
inline constexpr TuningKey kHouseAdNetwork{
    .name = "house_ad_network",
    .kind = Kind::Text,
    .text = "house",
    .range = "any text",
    .meaning = "the ad network each shown ad reports in its impression"};
inline constexpr TuningKey kHouseAdInstance{.name = "house_ad_instance",
                                            .kind = Kind::Text,
                                            .text = "pinfall_house_rewarded",
                                            .range = "any text",
                                            .meaning = "the instance name each shown ad reports"};
inline constexpr TuningKey kHouseAdUnit{.name = "house_ad_unit",
                                        .kind = Kind::Text,
                                        .text = "rewarded_video",
                                        .range = "any text",
                                        .meaning = "the ad unit each shown ad reports"};
// Negative numbers are within the range because they carry a meaning, no revenue; 0 is still an
// amount.
inline constexpr TuningKey kHouseAdRevenue{
    .name = "house_ad_revenue",
    .kind = Kind::Float,
    .number = 0.01,
    .range = "any number",
    .meaning = "the revenue each shown ad reports; below 0: none"};
inline constexpr TuningKey kHouseAdPrecision{
    .name = "house_ad_precision",
    .kind = Kind::Text,
    .text = "estimated",
    .range = "any text",
    .meaning = "the revenue precision each shown ad reports"};
// A negative value lies below min and plays the default, which is 0 as well, so it ends as no
// gift.
inline constexpr TuningKey kStartingTickets{
    .name = "starting_tickets",
    .kind = Kind::Int,
    .number = 0,
    .min = 0,
    .meaning =
        "skip tickets given once to a new data folder "
        "(remembered under `StartingTickets` in `settings.db`, "
        "which is not written while the gift is 0; below 0: none)"};
// No text is given because the default comes from the scene; DefaultText() writes "from" and that
// place, never the empty text.
inline constexpr TuningKey kSupportEmail{
    .name = "support_email",
    .kind = Kind::Text,
    .range = "any text",
    .meaning = "the contact address of the settings screen",
    .asset = "assets/ui/screens.json settings contact address"};

/// Every key, in the order README lists them.
inline constexpr std::array<const TuningKey*, 24> kAll{
    &kLowPercentage,      &kMidPercentage,        &kHighPercentage,  &kGameDifficulty,
    &kStartCurrency,      &kFileScrambleKey,      &kMaxBallsInPlay,  &kNoRiskZoneDelay,
    &kMultiplyGatesDelay, &kJackpotDelay,         &kAdsActivation,   &kFirstOfferTime,
    &kOfferDatingTime,    &kGemOfferedMultiplier, &kHouseAdSeconds,  &kHouseAdAvailable,
    &kHouseAdFails,       &kHouseAdNetwork,       &kHouseAdInstance, &kHouseAdUnit,
    &kHouseAdRevenue,     &kHouseAdPrecision,     &kStartingTickets, &kSupportEmail};

/// The README table of the keys (header and one row per key), as README holds it.
std::string MarkdownTable();

}  // namespace tuning
}  // namespace engine

/*
 * Defines the game's command line with CLI11 and binds its options to fields of the caller's
 * CommandOptions, so that parsing writes the results straight into that struct. DefineCommandLine
 * sets up the windowed game's options first and then one subcommand per mode, storing a pointer to
 * each subcommand so that the caller can ask after parsing which one was chosen. The validators
 * above it return an empty string to accept a value and the reason to refuse it. Those that
 * rewrite the text are attached with transform, and those that only judge it with check.
 */
#include "app/CommandOptions.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "ads/AdsType.hpp"
#include "app/BuildVersion.hpp"
#include "core/Money.hpp"

namespace app {
namespace {

/// Where a mode keeps its files: the player's data folder, or none for the tools that only read
/// the assets (they still take --data-dir, as scripts give it to every mode).
enum class DataUse { PlayerFolder, None };

// Called for the top level and again for each subcommand with the same Common, so these options
// may stand before or after the subcommand's name and land in the same fields. `use` changes only
// the help text of --data-dir; the option itself is accepted either way.
void AddCommon(CLI::App& app, Common& common, DataUse use = DataUse::PlayerFolder) {
    app.add_option("--data-dir", common.dataDir,
                   use == DataUse::PlayerFolder
                       ? "Folder for the player's saved data (default: $XDG_DATA_HOME/pinfall)"
                       : "Not used: this mode reads and writes no data folder");
    app.add_option("--tuning", common.tuning,
                   "JSON file of tuning values (default: $PINFALL_TUNING)");
    app.add_option(
        "--assets", common.assets,
        "Folder of the game's assets (default: $PINFALL_ASSETS_DIR, else the installed ones)");
}

/// A whole number from `min` to `max` written in decimal digits. Left to itself the parser
/// reads "0x10" as 16 and "010" as 8; the checked text goes on without its leading zeros, so it
/// converts as written. `description` is what --help shows after the type.
CLI::Validator WholeNumber(long long min, long long max, std::string description) {
    return CLI::Validator(
        [min, max](std::string& text) {
            // Made before the text is rewritten below, so the message quotes what the player
            // typed.
            std::string refused = fmt::format(
                "{} is not a whole number from {} to {} in decimal digits", text, min, max);
            // Index of the first character that must be a digit: 1 after a minus sign, else 0. An
            // empty text and a lone "-" end right there and are refused, and so is "+5", as a plus
            // is not skipped.
            const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
            if (text.size() == digits ||
                text.find_first_not_of("0123456789", digits) != std::string::npos)
                return refused;
            long long value = 0;
            // Reads base 10 whatever the leading zeros, so "010" gives 10. A number too long for a
            // long long reports an error and leaves value at 0, which could lie inside the range;
            // that is why the error is tested as well as the limits.
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < min ||
                value > max)
                return refused;
            // The option converts this text again after the validator, so the plain form has to
            // replace the typed one: "010" goes on as "10". This works only through transform,
            // since check hands the validator a copy and drops the change.
            text = std::to_string(value);
            return std::string();
        },
        std::move(description));
}

/// An int option's range as --help shows it.
CLI::Validator IntIn(int min, int max) {
    // The range shown in --help and the range enforced come from the same two numbers: IntIn(0,
    // 4096) shows "INT in [0 - 4096]".
    return WholeNumber(min, max, fmt::format("INT in [{} - {}]", min, max));
}

/// Counts that must be at least 1.
CLI::Validator AtLeastOne() { return IntIn(1, std::numeric_limits<int>::max()); }

/// A seed: any 32-bit unsigned number (--help shows the type alone).
CLI::Validator SeedNumber() { return WholeNumber(0, std::numeric_limits<uint32_t>::max(), ""); }

/// Seconds between drops: a positive finite number that stays one as a float.
const CLI::Validator kPositiveSeconds(
    [](const std::string& text) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Tested as the float it becomes, not as the double that was read: "1e-60" is above 0 as a
        // double but rounds to 0 as a float, and is refused. The finite test also turns away "inf"
        // and "nan", which from_chars accepts.
        const auto seconds = static_cast<float>(value);
        return error == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
                       seconds > 0
                   ? std::string()
                   : text + " is not a positive number of seconds";
    },
    "");

/// A file name that is there: an empty one would leave the game running with nothing to save.
const CLI::Validator kFileName(
    [](const std::string& text) {
        return text.empty() ? std::string("needs the name of the file to write") : std::string();
    },
    "");

/// A bet as the player would type it: a positive whole number of any size.
const CLI::Validator kPositiveAmount(
    [](const std::string& text) {
        // The text is only judged here and stays a string in the options, so its size is not bound
        // by an integer type. The headless run parses it again without looking at the result,
        // relying on this check.
        BigInt value;
        return BigInt::TryParse(text, value) && value > 0 ? std::string()
                                                          : "must be a positive whole number";
    },
    "AMOUNT");

/// A return per drop the solver can aim at: a number above 0.
const CLI::Validator kPositiveReturn(
    [](const std::string& text) {
        // The upper limit keeps out infinity and anything from a million up; NaN fails both
        // comparisons.
        double value = 0;
        return CLI::detail::lexical_cast(text, value) && value > 0 && value < 1e6
                   ? std::string()
                   : "must be a number above 0 (1 = the bet back)";
    },
    "RETURN");

/// A share from 0 to 1.
const CLI::Validator kShare(
    [](const std::string& text) {
        // Both ends are accepted, so a tolerance of exactly 0 is valid; NaN fails the comparisons
        // and is refused.
        double value = -1;
        return CLI::detail::lexical_cast(text, value) && value >= 0 && value <= 1
                   ? std::string()
                   : "must be a number from 0 to 1";
    },
    "SHARE");

/// One slot count, or 0 for every count.
const CLI::Validator kSlotCountOrEvery(
    [](const std::string& text) {
        // Needed beside a plain range because the accepted values have a gap: 0, then nothing
        // until the smallest slot count.
        int value = -1;
        const bool ok = CLI::detail::lexical_cast(text, value) &&
                        (value == 0 ||
                         (value >= engine::SlotCounts::kMin && value <= engine::SlotCounts::kMax));
        return ok ? std::string()
                  : fmt::format("must be a slot count from {} to {}, or 0 for every count",
                                engine::SlotCounts::kMin, engine::SlotCounts::kMax);
    },
    "SLOTS");

}  // namespace

// The parser keeps references into `o`, so `o` must outlive it and stay where it is. The
// subcommand and option pointers stored in `o` belong to the returned parser and are valid only as
// long as it lives. The defaults shown by --help are the values the fields hold when this runs.
std::unique_ptr<CLI::App> DefineCommandLine(CommandOptions& o) {
    auto app = std::make_unique<CLI::App>(
        "Pinfall: drop balls through the pins into the multiplier slots.\n"
        "Without a subcommand the game opens in a window.");
    CLI::App& cli = *app;
    // No subcommand is a valid command line and opens the window; naming two modes is an error.
    cli.require_subcommand(0, 1);
    // A mistake is one line: the option and what is wrong with it.
    cli.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string(error.what()) + " (--help lists the options)\n";
    });
    // --help shows what every option does when it is not given (subcommands inherit this).
    cli.option_defaults()->always_capture_default();
    // CLI11 reports this flag by throwing from parse, as it does for --help, with a success code,
    // so the caller prints the text and leaves before touching a data folder.
    cli.set_version_flag("--version", BuildVersion::Text(),
                         "Print the version and the commit it was built from, then exit");
    Common& common = o.common;
    // Comes after the default-capture setting above, which reaches only options and subcommands
    // created later.
    AddCommon(cli, common);
    WindowModeOptions& window = o.window;
    // An empty name is refused because the rest of the program reads an empty field as "no
    // screenshot asked".
    cli.add_option("--screenshot", window.screenshot,
                   "Save the canvas as a PNG after --frames frames of 1/60 s, then exit (staging: "
                   "on a copy of the data folder; no display needed)")
        ->check(kFileName);
    cli.add_option("--frames", window.frames, "Frames before the screenshot")
        ->transform(AtLeastOne());
    cli.add_flag("--window-shot", window.windowShot,
                 "The screenshot is what the 540x960 window shows (its own pixels, bars included), "
                 "not the canvas");
    cli.add_option(
           "--slots", window.slots,
           "Start on this slot count; one still locked is staged on a copy of the data folder")
        ->transform(IntIn(engine::SlotCounts::kMin, engine::SlotCounts::kMax));
    cli.add_option("--risk", window.risk, "Start on this risk (demos, screenshots)")
        ->check(CLI::IsMember({"low", "mid", "high"}));
    // Zero has to be refused here: the staging code takes 0 in this field to mean that the option
    // was not given.
    cli.add_option("--autodrop", window.autodrop,
                   "Drop a ball every this many seconds (demos, screenshots)")
        ->check(kPositiveSeconds);
    cli.add_flag("--silent", window.silent, "No sound");
    // The three fixed names are joined by the boost ids from AdsKinds, so the accepted values
    // follow that list. It must be complete before IsMember takes it.
    std::vector<std::string> offers = {"card", "row", "gem"};
    for (const std::string& id : AdsKinds::BoostIds()) offers.push_back(id);
    cli.add_option("--offer", window.offer,
                   "Open an offer at the start (demos, screenshots): card, row, gem or a boost id")
        ->check(CLI::IsMember(offers));
    cli.add_option("--open", window.open,
                   "Start with this screen open (screenshots); replay: the first big win's "
                   "replay, as its banner offers it")
        ->check(CLI::IsMember({"leaderboard", "settings", "privacy", "rankup", "stats", "bigwin",
                               "bigwin-big", "bigwin-huge", "bigwin-epic", "replay"}));
    cli.add_flag("--pad", window.pad,
                 "Show the gamepad's focus ring and button hints from the start (screenshots)");
    // One list feeds both the help text and the check, so the two cannot drift apart.
    const std::vector<std::string> boosts = AdsKinds::BoostOptions();
    // A vector option would otherwise take all the words that follow it. With expected(1) each
    // --boost takes a single value, so a subcommand name after it is still seen as one, and
    // TakeAll gathers the values of repeated --boost options instead of refusing them.
    cli.add_option("--boost", window.boosts,
                   "Grant this boost at start, repeatable: " +
                       fmt::format("{}", fmt::join(boosts, ", ")) + " (demos, screenshots)")
        ->check(CLI::IsMember(boosts))
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_flag("--boosts-free", window.boostsFree,
                 "Developer option: the boost buttons grant their boost at once, without an ad");

    auto* play = o.play =
        cli.add_subcommand("play", "Play: in a window, or without one with --headless (autoplay)");
    play->add_flag("--headless", o.headless, "Autoplay without a window");
    play->add_option("--drops", o.drops, "Balls to drop")->transform(IntIn(0, 100000000));
    // The option pointer is kept because the field alone cannot tell a typed value from its
    // default. The caller looks at count(): in `--risk high play` it is 0 here, so the "high"
    // given before `play` stands.
    o.playRisk = play->add_option("--risk", o.risk, "low, mid or high")
                     ->check(CLI::IsMember({"low", "mid", "high"}));
    // Kept for the same reason as --risk: `--slots 12 play` plays 12 slots, while `--slots 12 play
    // --slots 10` plays 10.
    o.playSlots = play->add_option("--slots", o.slots, "Slot count")
                      ->transform(IntIn(engine::SlotCounts::kMin, engine::SlotCounts::kMax));
    play->add_option("--bet", o.bet, "Bet per drop (kept within the balance)")
        ->check(kPositiveAmount);
    play->add_option("--seed", o.seed, "Seed of the game's random numbers")
        ->transform(SeedNumber());
    play->add_flag(
        "--take-offers", o.takeOffers,
        "Watch the offers' ads (the coin offer on an empty wallet, automatic boost offers)");
    AddCommon(*play, common);

    auto* record = o.record =
        cli.add_subcommand("record", "Record the 21 drop tables with the game's physics");
    record->add_option("--out", o.out, "Folder for the tables (default: the data folder)");
    // Shares its field with the --jobs of replay-check, which is harmless as only one subcommand
    // can run. An explicit 0 is refused; leaving the option out is how to ask for all cores.
    record->add_option("--jobs", o.jobs, "Threads (default: all cores)")->transform(AtLeastOne());
    // Recording treats 0 in this field as "not given" and keeps its own figure, so 0 is not
    // accepted as a typed value.
    record
        ->add_option(
            "--per-table", o.perTable,
            "Loss and modest-win records per table (high wins are weighted for the target return)")
        ->transform(AtLeastOne());
    AddCommon(*record, common);

    auto* replay = o.replay =
        cli.add_subcommand("replay-check", "Replay every record of every shipped table");
    replay->add_option("--crowd", o.crowd, "Other balls in flight during the replay")
        ->transform(IntIn(0, 100000));
    replay->add_option("--jobs", o.jobs, "Threads (default: all cores)")->transform(AtLeastOne());
    replay->add_flag("--lines", o.replayLines,
                     "Four multiplier lines shown, every entry adding its extra balls");
    AddCommon(*replay, common, DataUse::None);

    auto* simulate = o.simulate =
        cli.add_subcommand("simulate", "Balance simulator: play the tables without physics");
    tools::SimulateOptions& sim = o.sim;
    // Takes the slot count less one, so 9 here means the board with 10 slots. The limits are
    // derived from the slot counts through BoxCount. Required options like this one are demanded
    // only when their subcommand is used.
    simulate->add_option("--row", sim.row, "Slot count - 1 (8 for 9 slots ... 14 for 15)")
        ->required()
        ->transform(IntIn(engine::SlotCounts::BoxCount(engine::SlotCounts::kMin),
                          engine::SlotCounts::BoxCount(engine::SlotCounts::kMax)));
    simulate->add_option("--start", sim.start, "Starting balance of each risk level")
        ->required()
        ->transform(IntIn(0, std::numeric_limits<int>::max()));
    simulate->add_option("--bet", sim.bet, "Stake per simulated drop")
        ->required()
        ->transform(AtLeastOne());
    simulate->add_option("--count", sim.count, "Simulated drops per risk level")
        ->required()
        ->transform(IntIn(0, std::numeric_limits<int>::max()));
    simulate->add_flag(
        "--fast", sim.fast,
        "Draw each drop's kind and record directly: the same distribution as the game, far faster");
    simulate
        ->add_option("--seed", sim.seed,
                     "Seed of the random numbers: the same seed gives the same report")
        ->transform(SeedNumber());
    simulate->add_option("--plot", sim.plot,
                         "Save a PNG chart of the landings per slot and the return per risk");
    simulate->add_option("--csv", sim.csv, "Save the landings per slot as CSV");
    AddCommon(*simulate, common, DataUse::None);

    auto* balance = o.balance = cli.add_subcommand(
        "balance",
        "What the tables return with and without each boost, per risk and slot count; or, with "
        "--target-return, the tuning that gives a return");
    BalanceOptions& bal = o.bal;
    balance
        ->add_option("--target-return", bal.targetReturn,
                     "Solve: print the tuning JSON (for --tuning) whose long-run return per drop "
                     "is this, on every board asked; the explanation goes to stderr")
        ->check(kPositiveReturn);
    balance->add_flag("--high-share", bal.highShare,
                      "Solve for the share of high wins too (one for every risk), a finer step");
    balance
        ->add_option("--tolerance", bal.tolerance,
                     "Largest miss of the target on any board that the solver accepts")
        ->check(kShare);
    balance
        ->add_option("--risk", bal.risk, "Only this risk: low, mid or high (default: every risk)")
        ->check(CLI::IsMember({"low", "mid", "high"}));
    // The order matters: the transform first turns "09" into "9", then the check refuses what lies
    // between 0 and the smallest count. On boards of 9 to 15 slots, 5 passes the first and fails
    // the second.
    balance->add_option("--slots", bal.slots, "Only this slot count (default: every count, 0)")
        ->transform(WholeNumber(0, engine::SlotCounts::kMax, "SLOTS"))
        ->check(kSlotCountOrEvery);
    // Unlike the --jobs of the other modes, 0 may be typed here and stands for all cores.
    balance->add_option("--jobs", bal.jobs, "Processes and threads (default: all cores, 0)")
        ->transform(IntIn(0, 4096));
    balance
        ->add_option("--sessions", bal.sessions,
                     "Headless game sessions per board for the multiplier lines and for the "
                     "automatic offers (0: not measured)")
        ->transform(IntIn(0, 100000));
    balance->add_option("--session-drops", bal.sessionDrops, "Drops in each lines session")
        ->transform(IntIn(1, 10000000));
    // At 5 drops a second the default first offer at 54 s falls after about 270 drops, so a
    // shorter session ends before any offer appears.
    balance
        ->add_option(
            "--offer-drops", bal.offerDrops,
            "Drops in each offers session (5 a second; the first offer comes after 54 s by "
            "default)")
        ->transform(IntIn(1, 10000000));
    balance->add_option("--start", bal.start, "Start balance of a simulated session")
        ->transform(AtLeastOne());
    balance->add_option("--bet", bal.bet, "Stake per drop of a simulated session")
        ->transform(AtLeastOne());
    balance
        ->add_option("--drops", bal.drops,
                     "Drops of a simulated session: the report gives the 1st and 99th percentile "
                     "of the balance after them")
        ->transform(AtLeastOne());
    balance->add_option("--runs", bal.runs, "Simulated sessions for those percentiles")
        ->transform(IntIn(1, 10000000));
    balance->add_option("--seed", bal.seed, "Seed: the same seed gives the same figures")
        ->transform(SeedNumber());
    balance
        ->add_option("--report", bal.report,
                     "Save the report as one self-contained HTML page (inline charts)")
        ->check(kFileName);
    balance->add_option("--csv", bal.csv, "Save the same figures as CSV, one figure a line")
        ->check(kFileName);
    balance
        ->add_option("--png", bal.png,
                     "Save the charts as PNG pictures in this folder: RISK_SLOTS.png per board "
                     "(landings, the return with each boost) and returns.png (every board)")
        ->check(kFileName);
    AddCommon(*balance, common, DataUse::None);

    // Nothing has been parsed yet: the fields of `o` still hold their defaults until the caller
    // runs parse.
    return app;
}

}  // namespace app

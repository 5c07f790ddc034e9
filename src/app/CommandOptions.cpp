#include "app/CommandOptions.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>
#include <vector>

#include "ads/AdsType.hpp"
#include "app/BuildVersion.hpp"
#include "core/Money.hpp"

namespace app {
namespace {

void AddCommon(CLI::App& app, Common& common) {
    app.add_option("--data-dir", common.dataDir,
                   "Folder for the player's saved data (default: $XDG_DATA_HOME/pinfall)");
    app.add_option("--tuning", common.tuning,
                   "JSON file of tuning values (default: $PINFALL_TUNING)");
    app.add_option(
        "--assets", common.assets,
        "Folder of the game's assets (default: $PINFALL_ASSETS_DIR, else the installed ones)");
}

/// Counts and amounts that must be at least 1 (CLI::PositiveNumber prints a range up to 1e308).
const CLI::Range kAtLeastOne(1, std::numeric_limits<int>::max());

/// A bet as the player would type it: a positive whole number of any size.
const CLI::Validator kPositiveAmount(
    [](const std::string& text) {
        BigInt value;
        return BigInt::TryParse(text, value) && value > 0 ? std::string()
                                                          : "must be a positive whole number";
    },
    "AMOUNT");

}  // namespace

std::unique_ptr<CLI::App> DefineCommandLine(CommandOptions& o) {
    auto app = std::make_unique<CLI::App>(
        "Pinfall: drop balls through the pins into the multiplier slots.\n"
        "Without a subcommand the game opens in a window.");
    CLI::App& cli = *app;
    cli.require_subcommand(0, 1);
    // --help shows what every option does when it is not given (subcommands inherit this).
    cli.option_defaults()->always_capture_default();
    cli.set_version_flag("--version", BuildVersion::Text(),
                         "Print the version and the commit it was built from, then exit");
    Common& common = o.common;
    AddCommon(cli, common);
    WindowModeOptions& window = o.window;
    cli.add_option("--screenshot", window.screenshot,
                   "Save the canvas as a PNG after --frames frames of 1/60 s, then exit (staging: "
                   "on a copy of the data folder; no display needed)");
    cli.add_option("--frames", window.frames, "Frames before the screenshot")->check(kAtLeastOne);
    cli.add_flag("--window-shot", window.windowShot,
                 "The screenshot is what the 540x960 window shows (its own pixels, bars included), "
                 "not the canvas");
    cli.add_option(
           "--slots", window.slots,
           "Start on this slot count; one still locked is staged on a copy of the data folder")
        ->check(CLI::Range(engine::SlotCounts::kMin, engine::SlotCounts::kMax));
    cli.add_option("--risk", window.risk, "Start on this risk (demos, screenshots)")
        ->check(CLI::IsMember({"low", "mid", "high"}));
    cli.add_option("--autodrop", window.autodrop,
                   "Drop a ball every this many seconds (demos, screenshots)");
    cli.add_flag("--silent", window.silent, "No sound");
    std::vector<std::string> offers = {"card", "row", "gem"};
    for (const std::string& id : AdsKinds::BoostIds()) offers.push_back(id);
    cli.add_option("--offer", window.offer,
                   "Open an offer at the start (demos, screenshots): card, row, gem or a boost id")
        ->check(CLI::IsMember(offers));
    cli.add_option("--open", window.open, "Start with this screen open (screenshots)")
        ->check(CLI::IsMember({"leaderboard", "settings", "privacy", "rankup", "stats", "bigwin"}));
    const std::vector<std::string> boosts = AdsKinds::BoostOptions();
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
    play->add_option("--drops", o.drops, "Balls to drop")->check(CLI::Range(0, 100000000));
    o.playRisk = play->add_option("--risk", o.risk, "low, mid or high")
                     ->check(CLI::IsMember({"low", "mid", "high"}));
    o.playSlots = play->add_option("--slots", o.slots, "Slot count")
                      ->check(CLI::Range(engine::SlotCounts::kMin, engine::SlotCounts::kMax));
    play->add_option("--bet", o.bet, "Bet per drop (kept within the balance)")
        ->check(kPositiveAmount);
    play->add_option("--seed", o.seed, "Seed of the game's random numbers");
    play->add_flag(
        "--take-offers", o.takeOffers,
        "Watch the offers' ads (the coin offer on an empty wallet, automatic boost offers)");
    AddCommon(*play, common);

    auto* record = o.record =
        cli.add_subcommand("record", "Record the 21 drop tables with the game's physics");
    record->add_option("--out", o.out, "Folder for the tables (default: the data folder)");
    record->add_option("--jobs", o.jobs, "Threads (default: all cores)")->check(kAtLeastOne);
    record
        ->add_option(
            "--per-table", o.perTable,
            "Loss and modest-win records per table (high wins are weighted for the target return)")
        ->check(kAtLeastOne);
    AddCommon(*record, common);

    auto* replay = o.replay =
        cli.add_subcommand("replay-check", "Replay every record of every shipped table");
    replay->add_option("--crowd", o.crowd, "Other balls in flight during the replay")
        ->check(CLI::Range(0, 100000));
    replay->add_option("--jobs", o.jobs, "Threads (default: all cores)")->check(kAtLeastOne);
    replay->add_flag("--lines", o.replayLines,
                     "Four multiplier lines shown, every entry adding its extra balls");
    AddCommon(*replay, common);

    auto* simulate = o.simulate =
        cli.add_subcommand("simulate", "Balance simulator: play the tables without physics");
    tools::SimulateOptions& sim = o.sim;
    simulate->add_option("--row", sim.row, "Slot count - 1 (8 for 9 slots ... 14 for 15)")
        ->required()
        ->check(CLI::Range(engine::SlotCounts::BoxCount(engine::SlotCounts::kMin),
                           engine::SlotCounts::BoxCount(engine::SlotCounts::kMax)));
    simulate->add_option("--start", sim.start, "Starting balance of each risk level")
        ->required()
        ->check(kAtLeastOne);
    simulate->add_option("--bet", sim.bet, "Stake per simulated drop")
        ->required()
        ->check(kAtLeastOne);
    simulate->add_option("--count", sim.count, "Simulated drops per risk level")
        ->required()
        ->check(kAtLeastOne);
    simulate->add_flag(
        "--fast", sim.fast,
        "Draw each drop's kind and record directly: the same distribution as the game, far faster");
    simulate->add_option("--seed", sim.seed,
                         "Seed of the random numbers: the same seed gives the same report");
    simulate->add_option("--plot", sim.plot,
                         "Save a PNG chart of the landings per slot and the return per risk");
    simulate->add_option("--csv", sim.csv, "Save the landings per slot as CSV");
    AddCommon(*simulate, common);

    return app;
}

}  // namespace app

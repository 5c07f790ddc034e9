#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/BalanceMode.hpp"
#include "app/WindowMode.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "tools/SimulateRun.hpp"

namespace app {

/// Options every mode takes: where the save, the tuning and the assets are.
struct Common {
    std::string dataDir;
    std::string tuning;
    std::string assets;
};

/// What the command line asked for: the values of every mode's options, and which mode.
struct CommandOptions {
    Common common;
    WindowModeOptions window;

    CLI::App* play = nullptr;
    CLI::Option* playRisk = nullptr;
    CLI::Option* playSlots = nullptr;
    bool headless = false;
    int drops = 100;
    int slots = engine::SlotCounts::kMin;
    std::string risk = "low";
    std::string bet;
    std::optional<uint32_t> seed;
    bool takeOffers = false;

    CLI::App* record = nullptr;
    std::string out;
    int jobs = 0;
    int perTable = 0;

    CLI::App* replay = nullptr;
    int crowd = 0;
    bool replayLines = false;

    CLI::App* simulate = nullptr;
    tools::SimulateOptions sim;

    CLI::App* balance = nullptr;
    BalanceOptions bal;
};

/// The command line of every mode (its options, their checks and --help texts), writing into
/// `options`, which must outlive it.
std::unique_ptr<CLI::App> DefineCommandLine(CommandOptions& options);

}  // namespace app

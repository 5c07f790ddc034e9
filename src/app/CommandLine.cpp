#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "app/Autoplay.hpp"
#include "app/CommandOptions.hpp"
#include "app/HeadlessReport.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "app/StagingFolder.hpp"
#include "app/TableGuard.hpp"
#include "app/WindowMode.hpp"
#include "core/Money.hpp"
#include "platform/DataFolderLock.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Log.hpp"
#include "platform/QuitSignals.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/AdService.hpp"
#include "tools/DropRecorder.hpp"
#include "tools/ReplayCheck.hpp"
#include "tools/ProgressMeter.hpp"
#include "tools/SimulateRun.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace app {
namespace {

/// Every mistake in the command line exits with this code, whatever CLI11 calls it.
constexpr int kBadUsage = 2;
/// Another game is playing from the data folder.
constexpr int kFolderInUse = 3;

namespace fs = std::filesystem;

/// Why `folder` cannot hold the game's files, made if missing; empty when it can. With `probe`,
/// a file is made in it and removed again: a folder the game may not write is refused as well.
std::string FolderProblem(const fs::path& folder, bool probe) {
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        return "it is a file, not a folder";
    fs::create_directories(folder, error);
    if (error) return error.message();
    if (!probe) return {};
    std::string name = (folder / ".pinfall-write-check-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return std::string("no file can be made in it: ") + std::strerror(errno);
    close(fd);
    fs::remove(name, error);
    return {};
}

/// Data folder, its lock for the modes that save, the log file (unless `keepsLog` is false) and
/// tuning: the same for every mode. The log file opens before tuning is read so that tuning
/// mistakes reach it. Nothing when another game holds the folder (already said on the console).
std::optional<std::unique_ptr<engine::DataFolderLock>> Prepare(const Common& common, bool writes,
                                                               bool keepsLog) {
    if (!common.dataDir.empty()) engine::Paths::SetDataDir(common.dataDir);
    if (!common.assets.empty()) engine::Paths::SetAssetsDir(common.assets);
    std::unique_ptr<engine::DataFolderLock> lock;
    if (writes) {
        lock = std::make_unique<engine::DataFolderLock>(engine::Paths::DataDir());
        if (lock->GetState() == engine::DataFolderLock::State::Taken) {
            const auto pid = lock->HolderPid();
            std::fprintf(stderr,
                         "pinfall: another game (%s) is playing from the data folder %s%s; close "
                         "it or give another --data-dir\n",
                         pid ? fmt::format("pid {}", *pid).c_str() : "pid unknown",
                         engine::Paths::DataDir().c_str(),
                         lock->Problem().empty() ? "" : (" (" + lock->Problem() + ")").c_str());
            return std::nullopt;
        }
    }
    if (keepsLog) engine::Log::OpenFile((engine::Paths::DataDir() / "pinfall.log").string());
    if (lock && !lock->Note().empty()) engine::Log::Warning(lock->Note());
    if (lock && lock->GetState() == engine::DataFolderLock::State::Unavailable)
        engine::Log::Info(fmt::format("The data folder cannot be locked ({}): {}", lock->Problem(),
                                      lock->FilePath().string()));
    if (!common.tuning.empty())
        engine::RemoteTuning::Load(common.tuning);
    else
        engine::RemoteTuning::LoadFromEnvironment();
    return lock;
}

int Jobs(int requested) {
    if (requested > 0) return requested;
    return std::max(1u, std::thread::hardware_concurrency());
}

/// The assets, or nothing when they cannot be played (said in one line naming the file).
std::optional<game::GameAssets> LoadAssets() {
    return game::LoadPlayableAssets(engine::Paths::AssetsDir());
}

XType RiskFrom(const std::string& name) {
    return name == "mid" ? XType::mid : name == "high" ? XType::high : XType::low;
}

/// The staging options given (a --slots beyond the unlocked counts among them) get a copy of the
/// player's folder to play on; nothing when none is given, or when no copy can be made (then
/// `failed`, and said: staging never plays on the player's own save).
std::optional<StagingFolder> StageOnCopy(const WindowModeOptions& window,
                                         const std::filesystem::path& playerFolder, bool& failed) {
    std::vector<std::string> given;
    if (!window.screenshot.empty()) given.push_back("--screenshot");
    if (!window.boosts.empty()) given.push_back("--boost");
    if (window.boostsFree) given.push_back("--boosts-free");
    if (!window.open.empty()) given.push_back("--open");
    if (!window.offer.empty()) given.push_back("--offer");
    if (window.pad) given.push_back("--pad");
    if (window.autodrop != 0) given.push_back("--autodrop");
    if (given.empty() && window.slots == 9) return std::nullopt;
    std::string error;
    auto copy = StagingFolder::CopyOf(playerFolder, error);
    if (!copy && error.empty()) return std::nullopt;  // another game has it: said when it is locked
    if (!copy) {
        std::fprintf(stderr,
                     "pinfall: staging plays on a throwaway copy of the data folder, and %s\n",
                     error.c_str());
        failed = true;
        return std::nullopt;
    }
    if (engine::SlotCounts::Index(window.slots) >= copy->UnlockedRows())
        given.push_back("--slots " + std::to_string(window.slots));
    if (given.empty()) return std::nullopt;  // a count the player has opened: the player's game
    std::string names;
    for (const std::string& name : given) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr,
                 "pinfall: staging (%s) plays on a throwaway copy of the data folder %s; nothing "
                 "of this session is saved there\n",
                 names.c_str(), playerFolder.c_str());
    return copy;
}

int RunPlayHeadless(int drops, const std::string& risk, int slots, const std::string& bet,
                    std::optional<uint32_t> seed, bool takeOffers) {
    auto assets = LoadAssets();
    if (!assets) return 2;
    EnsureReplayingTables(*assets, Jobs(0));
    engine::AdService::Choose(false);  // the stand-in, unless PINFALL_ADS says otherwise
    AutoplayOptions options;
    options.drops = drops;
    options.risk = RiskFrom(risk);
    options.slots = slots;
    options.seed = seed;
    options.takeOffers = takeOffers;
    if (!bet.empty()) {
        BigInt value;
        BigInt::TryParse(bet, value);  // checked with the other options
        options.bet = value;
    }
    tools::ProgressMeter meter("play", drops, "drops");
    options.progress = [&](int done) { meter.Update(done); };
    const AutoplayResult r = Autoplay(*assets, options);
    meter.Finish();
    if (r.unplayable) return 2;
    engine::SettingsStore::CloseShared();
    PrintHeadlessReport(r, options, *assets, risk, drops);
    return r.stuck == 0 ? 0 : 1;
}

int RunRecord(const std::string& out, int jobs, int perTable) {
    auto assets = LoadAssets();
    if (!assets) return 2;
    tools::RecordOptions options;
    if (!out.empty()) options.out = out;
    options.jobs = Jobs(jobs);
    if (perTable != 0) options.perTable = perTable;  // 0: not given; below it is refused
    // Each board's lines as soon as it is done, flushed: a pipe sees them as they come.
    tools::ProgressMeter meter("record", engine::SlotCounts::kCount, "boards");
    int boards = 0;
    options.boardDone = [&](const tools::BoardRecording& b) {
        std::string spread;
        for (int n : b.perSlot) spread += fmt::format(" {}", n);
        meter.Print(fmt::format(
            "{} slots: {} starts, {} landed (fall {:.2f} s on average, {:.2f} s at most); verified "
            "starts per slot:{}",
            b.slots, b.starts, b.landed, b.meanFallSeconds, b.longestFallSeconds, spread));
        for (int r = 0; r < 3; ++r)
            meter.Print(
                fmt::format("  {:<4} {:2}: {} records, return per drop {:.3f} (asked {:.3f})",
                            game::RiskName(static_cast<XType>(r)), b.slots, b.records[r],
                            b.expectedReturn[r], b.targetReturn[r]));
        meter.Update(++boards);
    };
    const bool ok =
        tools::RecordTables(*assets, options, [&](const std::string& line) { meter.Print(line); });
    meter.Finish();
    if (!ok) return 1;  // the write that failed said so, and recording stopped there
    std::printf("tables written to %s\n",
                (options.out ? *options.out : engine::Paths::DataDir()).c_str());
    return 0;
}

int RunReplayCheck(int crowd, int jobs, bool lines) {
    auto assets = LoadAssets();
    if (!assets) return 2;
    tools::ReplayOptions options;
    options.crowd = crowd;
    options.jobs = Jobs(jobs);
    options.lines = lines ? 4 : 0;
    long records = 0;
    for (const auto& risk : assets->tables)
        for (const std::string& text : risk)
            if (const auto table = SaveBallSpawnAndBox::FromJson(text))
                records += static_cast<long>(table->BallSaves.size());
    tools::ProgressMeter meter("replay-check", records, "drops");
    options.progress = [&](long done) { meter.Update(done); };
    const auto summary = tools::ReplayTables(*assets, assets->tables, options,
                                             [&](const std::string& line) { meter.Print(line); });
    meter.Finish();
    std::printf("total: %d/%d land as recorded\n", summary.matched, summary.checked);
    if (lines) std::printf("extra balls from the multiplier lines: %ld\n", summary.extraBalls);
    return summary.Passed() ? 0 : 1;
}

int RunSimulate(tools::SimulateOptions options) {
    auto assets = LoadAssets();
    if (!assets) return 2;
    options.jobs = Jobs(0);
    return tools::RunSimulation(*assets, options);
}

int RunBalanceMode(const BalanceOptions& options) {
    auto assets = LoadAssets();
    if (!assets) return 2;
    return RunBalance(*assets, options);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CommandOptions o;
    const auto app = DefineCommandLine(o);
    CLI::App& cli = *app;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);  // prints help, or the line naming the option
        return code == static_cast<int>(CLI::ExitCodes::Success) ? code : kBadUsage;
    }
    Common& common = o.common;
    WindowModeOptions& window = o.window;
    const bool headless = o.play->parsed() && o.headless;
    const bool record = o.record->parsed();
    // The replay check, the simulator and the balance figures read the assets only: no data
    // folder of the player's is made, locked or written, not even its log.
    const bool tool = o.replay->parsed() || o.simulate->parsed() || o.balance->parsed();
    if (*o.play && !headless) {
        // `play --slots` wins over the same option given before `play`, not its default.
        if (o.playSlots->count() > 0) window.slots = o.slots;
        if (o.playRisk->count() > 0) window.risk = o.risk;
    }
    // A folder of this session's own, removed at the end: for the tools, for a player's data
    // folder that cannot be used, and for demos and screenshots (a copy of the player's).
    std::unique_ptr<StagingFolder> session;
    auto useSession = [&](std::optional<StagingFolder> folder, const std::string& error) {
        if (!folder) {
            std::fprintf(stderr, "pinfall: %s\n", error.c_str());
            return false;
        }
        session = std::make_unique<StagingFolder>(std::move(*folder));
        return true;
    };
    std::string error;
    if (!common.dataDir.empty()) engine::Paths::SetDataDir(common.dataDir);
    const fs::path playerFolder = tool ? fs::path() : engine::Paths::ChosenDataDir();
    if (tool || record) {
        // Their scenes still open a save: a throwaway one, never the player's.
        if (!useSession(StagingFolder::Empty(error), error)) return 1;
        if (tool) common.dataDir = session->Path().string();
    }
    if (record) {
        // A folder the tables cannot go to is refused before the minutes of recording.
        const fs::path out = o.out.empty() ? playerFolder : fs::path(o.out);
        if (const std::string problem = FolderProblem(out, true); !problem.empty()) {
            std::fprintf(
                stderr, "pinfall: record: the tables cannot be written to %s (%s); %s\n",
                out.c_str(), problem.c_str(),
                o.out.empty() ? "give --out FOLDER or another --data-dir" : "give another --out");
            return kBadUsage;
        }
    }
    if (!tool && !record) {
        if (const std::string problem = FolderProblem(playerFolder, false); !problem.empty()) {
            std::fprintf(stderr,
                         "pinfall: the data folder %s cannot be used (%s); this session plays a "
                         "fresh game that is not saved (give another --data-dir)\n",
                         playerFolder.c_str(), problem.c_str());
            if (!useSession(StagingFolder::Empty(error), error)) return 1;
            common.dataDir = session->Path().string();
        } else if (!headless) {
            // Demos and screenshots play on a throwaway copy of the player's data folder.
            bool failed = false;
            auto copy = StageOnCopy(window, playerFolder, failed);
            if (failed) return 1;
            if (copy) {
                session = std::make_unique<StagingFolder>(std::move(*copy));
                common.dataDir = session->Path().string();
            }
        }
    }
    // The modes that play save the balance; the tools only read the data folder.
    const bool writes = !tool && !record;
    const auto lock = Prepare(common, writes, !tool);
    if (!lock) return kFolderInUse;
    if (record) engine::SettingsStore::OpenAt(session->Path() / "settings.db");
    // The tools print their own report; the game's running commentary goes to the log file only.
    if (tool || record || headless) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Paths::ReportAssetsDir();
    if (writes) {
        // A quit asked by a signal ends like the close button; balls that a killed game left
        // falling are paid before the balance is shown.
        engine::QuitSignals::Install();
        MoneyManager::SettleStakesLeftInFlight();
    }

    int code = 0;
    if (headless)
        code = RunPlayHeadless(o.drops, o.playRisk->count() > 0 ? o.risk : window.risk,
                               o.playSlots->count() > 0 ? o.slots : window.slots, o.bet, o.seed,
                               o.takeOffers);
    else if (record)
        code = RunRecord(o.out, o.jobs, o.perTable);
    else if (*o.replay)
        code = RunReplayCheck(o.crowd, o.jobs, o.replayLines);
    else if (*o.simulate)
        code = RunSimulate(o.sim);
    else if (*o.balance)
        code = RunBalanceMode(o.bal);
    else
        code = RunWindow(window);
    // The session's folder goes at the end: its save is closed first.
    if (session) engine::SettingsStore::CloseShared();
    return code;
}

}  // namespace app

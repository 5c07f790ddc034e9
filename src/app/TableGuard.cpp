#include "app/TableGuard.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/BallSave.hpp"
#include "core/Spawner.hpp"
#include "platform/BuildId.hpp"
#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "tools/ReplayCheck.hpp"
#include "tools/TableMix.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace app {
namespace {

bool SampleReplays(const game::GameAssets& assets, const game::TableTexts& tables, int jobs,
                   const tools::BoardSnapshots* boards) {
    tools::ReplayOptions options;
    options.samplePerTable = 3;
    options.jobs = jobs;
    options.boards = boards;
    return tools::ReplayTables(assets, tables, options, {}).Passed();
}

/// The distinct multipliers that the starts the game keeps land in (a start given twice is
/// dropped), per table; nothing for a text that is not a table. Each table is parsed once here;
/// the kinds of drop a table offers under any difficulty follow from these few numbers.
using Landings =
    std::array<std::array<std::optional<std::vector<float>>, engine::SlotCounts::kCount>, 3>;

Landings KeptLandings(const game::TableTexts& tables) {
    Landings landings;
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const auto table = SaveBallSpawnAndBox::FromJson(tables[r][n]);
            if (!table) continue;
            std::unordered_map<float, int> uses;
            for (const BallSave& save : table->BallSaves) ++uses[save.spawnXPosition];
            std::vector<float> kept;
            for (const BallSave& save : table->BallSaves)
                if (uses[save.spawnXPosition] == 1) kept.push_back(save.targetXBox);
            std::sort(kept.begin(), kept.end());
            kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
            landings[r][n] = std::move(kept);
        }
    return landings;
}

/// The kinds of drop (loss, modest win, high win under `d`) a table has no record of; nothing
/// when the text was not a table.
std::optional<std::array<bool, 3>> MissingKinds(const std::optional<std::vector<float>>& kept,
                                                const GameDifficulty& d) {
    if (!kept) return std::nullopt;
    std::array<bool, 3> missing{true, true, true};
    for (float multiplier : *kept) missing[static_cast<int>(tools::KindOf(multiplier, d))] = false;
    return missing;
}

/// The first table that does not parse or lacks a kind of drop under the scene's difficulty;
/// nothing when all are whole.
std::optional<std::string> IncompleteTable(const game::GameAssets& assets,
                                           const Landings& landings) {
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const auto missing = MissingKinds(landings[r][n], assets.defaultGameDifficulty);
            if (!missing || (*missing)[0] || (*missing)[1] || (*missing)[2])
                return game::GameAssets::TableName(static_cast<XType>(r),
                                                   engine::SlotCounts::AtIndex(n));
        }
    return std::nullopt;
}

/// Why one record of a table cannot be played from, or nothing when it can: the start must
/// be a number inside the board's drop range and the multiplier one that this board's row has
/// at this risk. Read from the raw text, so numbers a float cannot hold are caught too.
std::optional<std::string> RecordFault(const nlohmann::json& record,
                                       const engine::BoardSpawn& spawn,
                                       const std::vector<float>& multipliers) {
    if (!record.is_object()) return "is not a record";
    const auto x = record.find("spawnXPosition");
    if (x == record.end() || !x->is_number()) return "has no start x";
    const double start = x->get<double>();
    if (!(start >= spawn.xMin && start <= spawn.xMax))
        return fmt::format("starts at x = {}, outside the drop range {} to {}", x->dump(),
                           spawn.xMin, spawn.xMax);
    const auto m = record.find("targetXBox");
    if (m == record.end() || !m->is_number()) return "has no multiplier";
    const double claimed = m->get<double>();
    for (float slot : multipliers)
        if (std::fabs(claimed - slot) <= 1e-6 * std::max(1.0, std::fabs(static_cast<double>(slot))))
            return std::nullopt;
    return fmt::format("claims a {}x slot, which this row does not have", m->dump());
}

/// Every record of every table is checked before the game plays from tables it did not ship
/// with: one bad record in a thousand would take bets for balls that stick or pay what no slot
/// pays. Cheap (no physics); names the first bad record.
std::optional<std::string> UntrustedRecord(const game::GameAssets& assets,
                                           const game::TableTexts& tables) {
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const std::string name =
                game::GameAssets::TableName(static_cast<XType>(r), engine::SlotCounts::AtIndex(n));
            const auto json = nlohmann::json::parse(tables[r][n], nullptr, false);
            const auto list = json.is_object() ? json.find("BallSaves") : json.end();
            if (json.is_discarded() || !json.is_object() || list == json.end() || !list->is_array())
                return name + " is not a table";
            const game::SlotValues& row = assets.slots[n];
            const std::vector<float>& multipliers = r == 0 ? row.low : r == 1 ? row.mid : row.high;
            for (size_t i = 0; i < list->size(); ++i)
                if (const auto fault = RecordFault((*list)[i], assets.board.spawn, multipliers))
                    return fmt::format("{}: record {} {}", name, i + 1, *fault);
        }
    return std::nullopt;
}

/// Tuning may move the high-win line past what a board offers (or make modest wins
/// impossible): such drops take the bet and drop no ball, as designed, but say so once.
void WarnOfEmptyKinds(const Landings& landings, const game::GameAssets& assets) {
    GameDifficulty difficulty = assets.defaultGameDifficulty;
    int32_t low = 0, mid = 0, high = 0;
    Spawner::ReadTuning(assets.defaultGameDifficulty, difficulty, low, mid, high);
    const char* kinds[] = {"loss", "modest-win", "high-win"};
    std::string boards;
    for (int r = 0; r < 3; ++r)
        for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
            const auto missing = MissingKinds(landings[r][n], difficulty);
            if (!missing) continue;
            for (int k = 0; k < 3; ++k)
                if ((*missing)[k])
                    boards += fmt::format("{}{} {} ({})", boards.empty() ? "" : ", ",
                                          game::RiskName(static_cast<XType>(r)),
                                          engine::SlotCounts::AtIndex(n), kinds[k]);
        }
    if (!boards.empty())
        engine::Log::Warning(fmt::format(
            "With the tuned difficulty (XValue {}) some boards have no records of a kind of drop; "
            "those drops take the bet and drop no ball: {}",
            difficulty.XValue, boards));
}

/// FNV-1a over texts fed one after another, each closed by a byte no text holds.
class TextHash {
public:
    void Add(std::string_view text) {
        for (unsigned char c : text) hash_ = (hash_ ^ c) * kPrime;
        hash_ = (hash_ ^ 0xffu) * kPrime;
    }
    std::string Hex() const { return fmt::format("{:016x}", hash_); }

private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash_ = 1469598103934665603ull;
};

/// Names a set of table texts: the stamp of the shipped tables that regenerated ones stand in for
/// (an update that ships other tables makes the regenerated ones stale, even if they still
/// replay), and part of the key a passed check is remembered by.
std::string TablesHash(const game::TableTexts& tables) {
    TextHash hash;
    for (const auto& risk : tables)
        for (const std::string& text : risk) hash.Add(text);
    return hash.Hex();
}

/// Everything but the tables that decides whether a table replays and is whole: every asset file
/// outside tables/ (the board, the row, the scene the check builds), and the values the check
/// reads from memory (the scene's difficulty, the drop range, the rows' multipliers).
std::string BoardHash(const game::GameAssets& assets) {
    TextHash hash;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assets.folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && it->path().filename() == "tables") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        hash.Add(file.lexically_relative(assets.folder).generic_string());
        hash.Add(bytes);
    }
    hash.Add(fmt::format("{} {} {} {}", assets.defaultGameDifficulty.XValue,
                         assets.defaultGameDifficulty.DropPercentage, assets.board.spawn.xMin,
                         assets.board.spawn.xMax));
    for (const game::SlotValues& row : assets.slots)
        for (const auto* list : {&row.low, &row.mid, &row.high})
            hash.Add(fmt::format("{}", fmt::join(*list, " ")));
    return hash.Hex();
}

constexpr const char* kStampFile = "shipped-tables.stamp";

std::string ReadStamp(const std::filesystem::path& folder) {
    std::ifstream in(folder / kStampFile);
    std::string stamp;
    std::getline(in, stamp);
    return stamp;
}

// A passed check is remembered in the data folder under a key of this build, the board and the
// tables, so that the replays run once per build and set of tables, not on every start; any
// change to one of them checks again. A program without a build id checks on every start.
constexpr const char* kVerdictFile = "table-check.json";
constexpr size_t kVerdictsKept = 8;  // a few builds or table sets taking turns on one folder

std::string CheckKey(const std::string& board, const std::string& tables) {
    const std::string build = engine::ProgramBuildId();
    return build.empty() ? std::string() : build + "-" + board + "-" + tables;
}

nlohmann::json ReadVerdicts() {
    std::string problem;
    const auto text = engine::JsonFile::ReadText(engine::Paths::DataDir() / kVerdictFile, problem);
    if (!text) return nlohmann::json::array();
    nlohmann::json verdicts = nlohmann::json::parse(*text, nullptr, false);
    return verdicts.is_array() ? verdicts : nlohmann::json::array();  // unreadable: check again
}

/// The landings remembered with a passed check under `key`; nothing when it was not passed (or
/// what is remembered cannot be read, which only means checking again).
std::optional<Landings> RememberedPass(const std::string& key) {
    if (key.empty()) return std::nullopt;
    for (const nlohmann::json& verdict : ReadVerdicts()) {
        if (!verdict.is_object() || verdict.value("key", "") != key) continue;
        const auto list = verdict.find("landings");
        if (list == verdict.end() || !list->is_array() || list->size() != 3) return std::nullopt;
        Landings landings;
        for (int r = 0; r < 3; ++r) {
            const nlohmann::json& risk = (*list)[r];
            if (!risk.is_array() || risk.size() != engine::SlotCounts::kCount) return std::nullopt;
            for (int n = 0; n < engine::SlotCounts::kCount; ++n) {
                if (risk[n].is_null()) continue;
                if (!risk[n].is_array()) return std::nullopt;
                std::vector<float> kept;
                for (const nlohmann::json& m : risk[n]) {
                    if (!m.is_number()) return std::nullopt;
                    kept.push_back(m.get<float>());
                }
                landings[r][n] = std::move(kept);
            }
        }
        return landings;
    }
    return std::nullopt;
}

void RememberPass(const std::string& key, const Landings& landings) {
    if (key.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& risk : landings) {
        nlohmann::json row = nlohmann::json::array();
        for (const auto& kept : risk)
            row.push_back(kept ? nlohmann::json(*kept) : nlohmann::json());
        list.push_back(std::move(row));
    }
    nlohmann::json verdicts = nlohmann::json::array();
    verdicts.push_back({{"key", key}, {"landings", std::move(list)}});
    for (nlohmann::json& old : ReadVerdicts())
        if (verdicts.size() < kVerdictsKept && old.is_object() && old.value("key", "") != key)
            verdicts.push_back(std::move(old));
    // Written aside and renamed: a start killed while writing leaves the old verdicts or none.
    const auto path = engine::Paths::DataDir() / kVerdictFile;
    auto aside = path;
    aside += ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << verdicts.dump() << "\n";
        if (!out) return;  // only costs the check again at the next start
    }
    std::error_code ec;
    std::filesystem::rename(aside, path, ec);
}

struct Choice {
    bool usable = false;
    Landings landings;  // of the tables chosen
};

/// The tables to play from, checked or remembered as passed. With `rememberedOnly` nothing is
/// checked: nothing is chosen unless a remembered pass decides it. `boards`, when given, are
/// the boards the replays and a regeneration use instead of taking their own; with them the
/// choice builds no scene and may run on any thread.
std::optional<Choice> ChooseTables(game::GameAssets& assets, int jobs,
                                   tools::RecordOptions recording,
                                   const tools::BoardSnapshots* boards, bool rememberedOnly) {
    const auto regenerated = engine::Paths::DataDir() / "tables";
    const std::string stamp = TablesHash(assets.tables);
    const std::string board = BoardHash(assets);
    if (ReadStamp(regenerated) == stamp) {
        game::GameAssets local = assets;
        if (local.LoadTablesFrom(regenerated)) {
            const std::string key = CheckKey(board, TablesHash(local.tables));
            auto chosen = [&](Landings landings) {
                assets.tables = std::move(local.tables);
                engine::Log::Info("Playing from the drop tables regenerated in " +
                                  regenerated.string());
                return Choice{true, std::move(landings)};
            };
            if (auto remembered = RememberedPass(key)) return chosen(std::move(*remembered));
            if (rememberedOnly) return std::nullopt;
            if (const auto fault = UntrustedRecord(assets, local.tables)) {
                engine::Log::Warning("The drop tables regenerated in " + regenerated.string() +
                                     " are not played from (" + *fault +
                                     "); falling back to the shipped tables");
            } else if (Landings landings = KeptLandings(local.tables);
                       !IncompleteTable(assets, landings) &&
                       SampleReplays(assets, local.tables, jobs, boards)) {
                RememberPass(key, landings);
                return chosen(std::move(landings));
            }
        }
    }
    const std::string key = CheckKey(board, stamp);
    if (auto remembered = RememberedPass(key)) return Choice{true, std::move(*remembered)};
    if (rememberedOnly) return std::nullopt;
    if (Landings landings = KeptLandings(assets.tables);
        const auto broken = IncompleteTable(assets, landings)) {
        engine::Log::Warning("The shipped drop table " + *broken +
                             " is broken or lacks a kind of drop; regenerating the tables in " +
                             regenerated.string());
    } else if (SampleReplays(assets, assets.tables, jobs, boards)) {
        RememberPass(key, landings);
        return Choice{true, std::move(landings)};
    } else {
        engine::Log::Warning(
            "The shipped drop tables do not replay with this build's physics; regenerating them "
            "in " +
            regenerated.string());
    }
    std::error_code ec;
    std::filesystem::create_directories(regenerated, ec);
    recording.out = regenerated;
    recording.jobs = jobs;
    recording.boards = boards;
    const bool written = tools::RecordTables(assets, recording, [](const std::string& line) {
        std::fprintf(stderr, "\rRegenerating drop tables: %s      ", line.c_str());
    });
    std::fprintf(stderr, "\n");
    if (!written && recording.stop && recording.stop->load()) return Choice{false, {}};  // quit
    if (!written || !assets.LoadTablesFrom(regenerated)) {
        engine::Log::Error("Could not regenerate the drop tables in " + regenerated.string());
        return Choice{false, KeptLandings(assets.tables)};
    }
    std::ofstream(regenerated / kStampFile) << stamp << "\n";
    return Choice{true, KeptLandings(assets.tables)};
}

}  // namespace

std::string TableCheckKey(const game::GameAssets& assets, const game::TableTexts& tables) {
    return CheckKey(BoardHash(assets), TablesHash(tables));
}

bool EnsureReplayingTables(game::GameAssets& assets, int jobs, tools::RecordOptions recording) {
    const Choice choice = *ChooseTables(assets, jobs, std::move(recording), nullptr, false);
    WarnOfEmptyKinds(choice.landings, assets);
    return choice.usable;
}

struct StartTableCheck::Verdict {
    game::TableTexts tables;
    Choice choice;
};

StartTableCheck::StartTableCheck(game::GameAssets& assets, int jobs,
                                 tools::RecordOptions recording) {
    if (auto remembered = ChooseTables(assets, jobs, recording, nullptr, true)) {
        WarnOfEmptyKinds(remembered->landings, assets);
        usable_ = remembered->usable;
        tables_ = assets.tables;
        return;
    }
    // The boards are taken here, before the game's own scene exists: each is measured on a
    // game scene, and the scene services are one per process. From there on the check is
    // plain data, on a thread of its own.
    boards_ = std::make_unique<tools::BoardSnapshots>(tools::SnapshotBoards(assets));
    pending_ = true;
    recording.stop = &stop_;
    verdict_ = std::async(
        std::launch::async, [copy = assets, jobs, recording, boards = boards_.get()]() mutable {
            auto verdict = std::make_unique<Verdict>();
            verdict->choice = *ChooseTables(copy, jobs, std::move(recording), boards, false);
            verdict->tables = std::move(copy.tables);
            return verdict;
        });
}

StartTableCheck::~StartTableCheck() {
    Stop();  // a regeneration still running gives up the drops it has falling
    if (verdict_.valid()) verdict_.wait();
}

void StartTableCheck::Await(game::GameAssets& assets) {
    if (!pending_) return;
    verdict_.wait();
    Collect(assets);
    assets.tables = tables_;
}

bool StartTableCheck::Collect(const game::GameAssets& assets) {
    if (!pending_ || verdict_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const std::unique_ptr<Verdict> verdict = verdict_.get();
    WarnOfEmptyKinds(verdict->choice.landings, assets);  // reads the tuning: on this thread
    usable_ = verdict->choice.usable;
    tables_ = verdict->tables;
    pending_ = false;
    return true;
}

}  // namespace app

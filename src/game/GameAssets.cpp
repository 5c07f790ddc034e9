/*
 * Reads the game's asset folder into a GameAssets and refuses it when a needed file is missing or
 * holds values out of range. Load runs the whole chain: board, slots, game.json, the UI files,
 * their sprites, the ranks and last the recorded-drop tables. The readers raise an AssetError at
 * the first problem, and Load turns that into one logged line and no result. Missing tables are
 * the exception, logged but not fatal. Afterwards the const methods answer lookups and fall back
 * to defaults for absent values.
 */
#include "game/GameAssets.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/JsonCheck.hpp"
#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"
#include "platform/physics/SlotRowData.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace game {
namespace {

namespace check = engine::json_check;
using nlohmann::json;

/// One line's worth: the file (relative to the assets folder) and what is wrong in it.
struct AssetError : std::runtime_error {
    // Messages that start with "is " or "holds " read on from the file name, while others follow a
    // colon: "game.json is missing", but "game.json: " before the error of a single field.
    AssetError(const std::string& file, const std::string& what)
        : std::runtime_error(
              file + (what.rfind("is ", 0) == 0 || what.rfind("holds ", 0) == 0 ? " " : ": ") +
              what) {}
};

/// Canvas positions and sizes are a few thousand units; no number of a UI or game file is
/// anywhere near this.
constexpr double kFarUi = 100000.0;

/// An asset file that must be there: a JSON object of a regular file of bounded size.
json ReadAsset(const std::filesystem::path& folder, const std::string& file) {
    std::string problem;
    auto parsed = engine::JsonFile::Read(folder / file, problem);
    // The comparison depends on the exact wording JsonFile uses; if that changes, the new message
    // is passed through as it is.
    if (!parsed) throw AssetError(file, problem == "does not exist" ? "is missing" : problem);
    if (!parsed->is_object())
        throw AssetError(file, "holds " + check::KindOf(*parsed) + ", not a JSON object");
    return std::move(*parsed);
}

// Any failure gives an empty string and the reason is dropped, so a caller cannot tell an empty
// file from an unreadable one. LoadTablesFrom treats both as missing.
std::string ReadText(const std::filesystem::path& path) {
    std::string problem;
    return engine::JsonFile::ReadText(path, problem).value_or(std::string());
}

// An unknown name gives RoundedRect without an error; ReadSprites relies on that to find bad
// names.
engine::SpriteShape ShapeFrom(const std::string& name) {
    if (name == "Circle") return engine::SpriteShape::Circle;
    if (name == "Ring") return engine::SpriteShape::Ring;
    if (name == "Pill") return engine::SpriteShape::Pill;
    if (name == "Diamond") return engine::SpriteShape::Diamond;
    return engine::SpriteShape::RoundedRect;
}

engine::Color ToColor(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }

/// The slot lists, checked by the slot row's own reader (lengths, multipliers 0..1e6).
void ReadSlots(GameAssets& assets) {
    const std::string file = "board/slots.json";
    std::string problem;
    const auto text = engine::JsonFile::ReadText(assets.folder / file, problem);
    if (!text) throw AssetError(file, problem == "does not exist" ? "is missing" : problem);
    const auto data = engine::SlotRowData::TryParse(*text, problem);
    if (!data) throw AssetError(file, problem);
    // Index turns a slot count into its place in assets.slots. The colours are appended, so this
    // expects assets that have not been filled yet.
    for (int n = engine::SlotCounts::kMin; n <= engine::SlotCounts::kMax; ++n) {
        const engine::SlotCountValues& from = data->For(n);
        SlotValues& v = assets.slots[engine::SlotCounts::Index(n)];
        for (const engine::Rgba& c : from.colors) v.colors.push_back({c.r, c.g, c.b, c.a});
        v.pitch = from.pitch;
        v.low = from.low;
        v.mid = from.mid;
        v.high = from.high;
    }
    assets.defaultGameDifficulty = {data->xValue, data->dropPercentage};
    auto rgba = [](const engine::Rgba& c) { return engine::Color{c.r, c.g, c.b, c.a}; };
    assets.green = rgba(data->green);
    assets.yellow = rgba(data->yellow);
    assets.red = rgba(data->red);
    assets.gold = rgba(data->gold);
}

/// game.json: the fields this reader and the scene take as they are.
void CheckGame(const json& game) {
    // Only checks, and changes nothing. An absent entry passes, as Percentage and TargetReturn
    // have defaults for theirs, while one that is present must have the right kind and range.
    const std::string file = "game.json";
    try {
        // The general limit covers numbers that none of the checks below look at.
        check::NumbersWithin(game, "", kFarUi);
        if (const json* pools = check::Optional(game, "pools"))
            for (const auto& [name, size] : check::Object(*pools, "pools").items())
                check::Whole(size, check::Member("pools", name), 0, 256);
        for (const char* group : {"percentages", "targetReturn"}) {
            const json* values = check::Optional(game, group);
            if (values == nullptr) continue;
            check::Object(*values, group);
            for (XType risk : {XType::low, XType::mid, XType::high}) {
                const json* value = check::Optional(*values, RiskName(risk));
                if (value == nullptr) continue;
                const std::string at = check::Member(group, RiskName(risk));
                // The two groups share a layout but not a range: percentages are whole numbers
                // from 0 to 100, target returns any number from 0.01 to 10, so 0.95 is accepted
                // there and refused as a percentage.
                if (std::string(group) == "percentages")
                    check::Whole(*value, at, 0, 100);
                else
                    check::Number(*value, at, 0.01, 10.0);
            }
        }
        if (const json* sounds = check::Optional(game, "sounds"))
            for (const auto& [name, entry] : check::Object(*sounds, "sounds").items()) {
                const std::string at = check::Member("sounds", name);
                // The one plain number among the sounds; the other entries are objects with an
                // optional clip and volume.
                if (name == "ticksPerFrame") {
                    check::Whole(entry, at, 0, 100);
                    continue;
                }
                check::Object(entry, at);
                if (const json* clip = check::Optional(entry, "clip"))
                    check::Text(*clip, check::Member(at, "clip"));
                if (const json* volume = check::Optional(entry, "volume"))
                    check::Number(*volume, check::Member(at, "volume"), 0.0, 1.0);
            }
        if (const json* tables = check::Optional(game, "tables"))
            for (const auto& [name, value] : check::Object(*tables, "tables").items())
                check::Text(value, check::Member("tables", name));
    } catch (const check::FieldError& e) {
        throw AssetError(file, e.what());
    }
}

/// The rank data file the leaderboard screen names: a file of the assets folder itself.
std::string RanksFile(const json& screens) {
    const json* leaderboard = check::Optional(screens, "leaderboard");
    const json* ranks = leaderboard ? check::Optional(*leaderboard, "ranks") : nullptr;
    if (ranks == nullptr) return "leaderboard.json";
    try {
        const std::string name = check::Text(*ranks, "leaderboard.ranks");
        // The name must be a bare file name, as Load appends it to the folder: "ranks.json"
        // passes, "data/ranks.json" and "../ranks.json" do not. Two dots in a row are refused
        // anywhere, even in "a..b".
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find("..") != std::string::npos)
            throw check::FieldError(
                "leaderboard.ranks must name a file of the assets folder, not \"" + name + "\"");
        return name;
    } catch (const check::FieldError& e) {
        throw AssetError("ui/screens.json", e.what());
    }
}

/// The looks a UI file names under "sprites", checked as the reader takes them.
void ReadSprites(GameAssets& assets, const std::string& file, const json& ui) {
    const json* sprites = check::Optional(ui, "sprites");
    if (sprites == nullptr) return;
    try {
        for (const auto& [name, s] : check::Object(*sprites, "sprites").items()) {
            const std::string at = check::Member("sprites", name);
            check::Object(s, at);
            if (assets.sprites.count(name))
                engine::Log::Warning(fmt::format(
                    "ui/{}.json: the look \"{}\" is defined twice; the later one is used", file,
                    name));
            auto field = [&](const char* key) { return check::Optional(s, key); };
            auto where = [&](const char* key) { return check::Member(at, key); };
            engine::Sprite sprite;
            sprite.name = name;
            if (const json* shape = field("shape")) {
                const std::string kind = check::Text(*shape, where("shape"));
                // ShapeFrom answers RoundedRect for names it does not know, so that result for any
                // other name marks a mistake. "Pill" maps to Pill and passes, "Square" maps to
                // RoundedRect and is refused.
                if (kind != "RoundedRect" && ShapeFrom(kind) == engine::SpriteShape::RoundedRect)
                    throw check::FieldError(
                        where("shape") + " is \"" + kind +
                        "\", not one of RoundedRect, Circle, Ring, Pill, Diamond");
                sprite.shape = ShapeFrom(kind);
            }
            if (const json* c = field("fill"))
                sprite.fill = ToColor(check::Colour(*c, where("fill")));
            // Cleared first, so a look without a border colour gets a fully transparent border
            // instead of the Sprite default.
            sprite.border = {0, 0, 0, 0};
            if (const json* c = field("border"))
                sprite.border = ToColor(check::Colour(*c, where("border")));
            if (const json* c = field("iconColor"))
                sprite.iconColor = ToColor(check::Colour(*c, where("iconColor")));
            // Reads an optional size from 0 to 1000; an absent one gives the fallback, which for
            // iconSize is the Sprite's own value.
            auto size = [&](const char* key, float fallback) {
                const json* v = field(key);
                return v ? static_cast<float>(check::Number(*v, where(key), 0.0, 1000.0))
                         : fallback;
            };
            sprite.borderWidth = size("borderWidth", 0.0f);
            sprite.cornerRadius = size("cornerRadius", 0.0f);
            sprite.iconSize = size("iconSize", sprite.iconSize);
            if (const json* icon = field("icon")) sprite.icon = check::Text(*icon, where("icon"));
            if (const json* offset = field("iconOffset")) {
                check::List(*offset, where("iconOffset"), 2);
                sprite.iconOffset = {static_cast<float>(check::Number(
                                         (*offset)[0], where("iconOffset") + "[0]", -10, 10)),
                                     static_cast<float>(check::Number(
                                         (*offset)[1], where("iconOffset") + "[1]", -10, 10))};
            }
            // The whole look is replaced: fields that only an earlier definition had are not
            // carried over.
            assets.sprites[name] = sprite;
        }
    } catch (const check::FieldError& e) {
        throw AssetError("ui/" + file + ".json", e.what());
    }
}

}  // namespace

// These names are keys in game.json and the first part of the table file names, so changing one
// breaks the link to both.
const char* RiskName(XType risk) {
    switch (risk) {
        case XType::low: return "low";
        case XType::mid: return "mid";
        case XType::high: return "high";
    }
    return "low";
}

// More lenient than the checks at load: fewer than three elements or any non-number gives the
// fallback, and nothing is clamped. [1, 0.5, 0] gets an alpha of 1. Elements past the fourth are
// ignored, though they too must be numbers.
engine::Color ColorFrom(const nlohmann::json& rgba, engine::Color fallback) {
    if (!rgba.is_array() || rgba.size() < 3) return fallback;
    for (const auto& v : rgba)
        if (!v.is_number()) return fallback;
    return {rgba[0].get<float>(), rgba[1].get<float>(), rgba[2].get<float>(),
            rgba.size() > 3 ? rgba[3].get<float>() : 1.0f};
}

namespace {
/// A number under game.json's `group`, by risk name; `fallback` when absent or not a number.
double GameNumber(const nlohmann::json& game, const char* group, XType risk, double fallback) {
    const auto it = game.find(group);
    if (it == game.end() || !it->is_object()) return fallback;
    const auto value = it->find(RiskName(risk));
    if (value == it->end() || !value->is_number()) return fallback;
    return value->get<double>();
}
}  // namespace

int GameAssets::Percentage(XType risk) const {
    // Indexed by the value of risk, so the order must follow XType, with low as 0, mid as 1 and
    // high as 2.
    const int defaults[] = {engine::tuning::kLowPercentage.IntDefault(),
                            engine::tuning::kMidPercentage.IntDefault(),
                            engine::tuning::kHighPercentage.IntDefault()};
    return static_cast<int>(
        GameNumber(game, "percentages", risk, defaults[static_cast<int>(risk)]));
}

double GameAssets::TargetReturn(XType risk) const {
    return GameNumber(game, "targetReturn", risk, 0.95);
}

std::string GameAssets::TableName(XType risk, int slots) {
    // For low and 12 slots this gives low_12.json.
    return std::string(RiskName(risk)) + "_" + std::to_string(slots) + ".json";
}

bool GameAssets::LoadTablesFrom(const std::filesystem::path& tableFolder) {
    // All or nothing: the texts are collected in a local and moved over only when every table was
    // read. One missing or empty file returns false and leaves the present tables untouched.
    TableTexts loaded;
    for (int r = 0; r < 3; ++r)
        for (int n = engine::SlotCounts::kMin; n <= engine::SlotCounts::kMax; ++n) {
            std::string text = ReadText(tableFolder / TableName(static_cast<XType>(r), n));
            if (text.empty()) return false;
            loaded[r][engine::SlotCounts::Index(n)] = std::move(text);
        }
    tables = std::move(loaded);
    return true;
}

std::optional<GameAssets> GameAssets::Load(const std::filesystem::path& folder) {
    GameAssets assets;
    assets.folder = folder;
    auto board = engine::BoardData::Load((folder / "board" / "board.json").string());
    if (!board) return std::nullopt;  // said in its own line
    assets.board = std::move(*board);
    try {
        ReadSlots(assets);
        assets.game = ReadAsset(folder, "game.json");
        CheckGame(assets.game);
        // Every UI file: a JSON object of sane numbers; sprites.json first, then every other
        // UI file's own looks, in name order.
        std::vector<std::string> names;
        std::error_code error;
        // With the error code, a folder that cannot be opened gives no entries and no exception;
        // the check for layout and sprites below then reports a missing file.
        for (const auto& entry : std::filesystem::directory_iterator(folder / "ui", error))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        for (const char* needed : {"layout", "sprites"})
            if (std::find(names.begin(), names.end(), needed) == names.end())
                throw AssetError(std::string("ui/") + needed + ".json", "is missing");
        for (const std::string& name : names) {
            const std::string file = "ui/" + name + ".json";
            json ui = ReadAsset(folder, file);
            try {
                check::NumbersWithin(ui, "", kFarUi);
            } catch (const check::FieldError& e) {
                throw AssetError(file, e.what());
            }
            assets.ui[name] = std::move(ui);
        }
        assets.layout = assets.ui["layout"];
        ReadSprites(assets, "sprites", assets.ui["sprites"]);
        // These come after sprites.json, so a look named in both takes the other file's version,
        // with the warning from ReadSprites.
        for (const auto& [name, file] : assets.ui)
            if (name != "sprites") ReadSprites(assets, name, file);
        assets.ranks = LeaderBoardData::Load(folder / RanksFile(assets.ui["screens"]));
    } catch (const AssetError& e) {
        engine::Log::Error("The game's assets in " + folder.string() +
                           " cannot be played: " + e.what());
        return std::nullopt;
    }
    // This does not stop loading: the assets are still returned, without tables, and the log says
    // how to make them.
    if (!assets.LoadTablesFrom(folder / "tables"))
        engine::Log::Error("Recorded-drop tables are missing from " + (folder / "tables").string() +
                           "; run `pinfall record` to make them");
    return assets;
}

// Never gives null: an unknown name gets a shared default look. Otherwise the pointer leads into
// this object's sprites, so the assets must outlive whoever keeps it.
const engine::Sprite* GameAssets::Sprite(const std::string& name) const {
    static const engine::Sprite fallback = [] {
        engine::Sprite s;
        s.name = "fallback";
        return s;
    }();
    auto it = sprites.find(name);
    return it == sprites.end() ? &fallback : &it->second;
}

}  // namespace game

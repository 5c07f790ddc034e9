#include "game/GameAssets.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/Log.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace game {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& path, bool required) {
    std::ifstream in(path);
    if (!in) {
        if (required) engine::Log::Error("Missing asset " + path.string());
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("Asset " + path.string() + " is not a JSON object; using defaults");
        return nlohmann::json::object();
    }
    return json;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::SpriteShape ShapeFrom(const std::string& name) {
    if (name == "Circle") return engine::SpriteShape::Circle;
    if (name == "Ring") return engine::SpriteShape::Ring;
    if (name == "Pill") return engine::SpriteShape::Pill;
    if (name == "Diamond") return engine::SpriteShape::Diamond;
    return engine::SpriteShape::RoundedRect;
}

std::vector<float> Floats(const nlohmann::json& list) {
    std::vector<float> out;
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_number()) out.push_back(v.get<float>());
    return out;
}

}  // namespace

const char* RiskName(XType risk) {
    switch (risk) {
        case XType::low: return "low";
        case XType::mid: return "mid";
        case XType::high: return "high";
    }
    return "low";
}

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
    return std::string(RiskName(risk)) + "_" + std::to_string(slots) + ".json";
}

bool GameAssets::LoadTablesFrom(const std::filesystem::path& tableFolder) {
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
    if (!board) return std::nullopt;
    assets.board = std::move(*board);

    const auto slots = ReadJson(folder / "board" / "slots.json", true);
    for (int n = engine::SlotCounts::kMin; n <= engine::SlotCounts::kMax; ++n) {
        SlotValues& v = assets.slots[engine::SlotCounts::Index(n)];
        const auto counts = slots.value("counts", nlohmann::json::object());
        const auto entry = counts.value(std::to_string(n), nlohmann::json::object());
        for (const auto& c : entry.value("colors", nlohmann::json::array()))
            v.colors.push_back(ColorFrom(c));
        v.pitch = Floats(entry.value("pitch", nlohmann::json::array()));
        v.low = Floats(entry.value("low", nlohmann::json::array()));
        v.mid = Floats(entry.value("mid", nlohmann::json::array()));
        v.high = Floats(entry.value("high", nlohmann::json::array()));
        for (auto* list : {&v.pitch, &v.low, &v.mid, &v.high})
            if (static_cast<int>(list->size()) != n)
                engine::Log::Error("slots.json: a list for " + std::to_string(n) +
                                   " slots does not hold " + std::to_string(n) + " values");
    }
    if (auto d = slots.find("defaultGameDifficulty"); d != slots.end())
        if (auto parsed = GameDifficulty::FromJson(d->dump()))
            assets.defaultGameDifficulty = *parsed;
    const auto colors = slots.value("ballColors", nlohmann::json::object());
    assets.green = ColorFrom(colors.value("green", nlohmann::json()), {0.3f, 0.85f, 0.4f, 1});
    assets.yellow = ColorFrom(colors.value("yellow", nlohmann::json()), {1, 0.85f, 0.2f, 1});
    assets.red = ColorFrom(colors.value("red", nlohmann::json()), {0.95f, 0.25f, 0.25f, 1});
    assets.gold = ColorFrom(colors.value("gold", nlohmann::json()), {1, 0.78f, 0.1f, 1});

    assets.layout = ReadJson(folder / "ui" / "layout.json", true);
    assets.game = ReadJson(folder / "game.json", true);
    // sprites.json first, then every other UI file's own looks, in name order.
    std::vector<std::filesystem::path> uiFiles;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "ui", error))
        if (entry.path().extension() == ".json") uiFiles.push_back(entry.path());
    std::sort(uiFiles.begin(), uiFiles.end());
    for (const auto& path : uiFiles) assets.ui[path.stem().string()] = ReadJson(path, true);
    assets.ui["layout"] = assets.layout;
    std::vector<std::string> order{"sprites"};
    for (const auto& [name, file] : assets.ui)
        if (name != "sprites") order.push_back(name);
    for (const auto& file : order) {
        const auto it = assets.ui.find(file);
        if (it == assets.ui.end()) {
            if (file == "sprites")
                engine::Log::Error("Missing asset " + (folder / "ui" / "sprites.json").string());
            continue;
        }
        const auto sprites = it->second.value("sprites", nlohmann::json::object());
        for (const auto& [name, s] : sprites.items()) {
            if (!s.is_object()) continue;
            if (assets.sprites.count(name))
                engine::Log::Warning("ui/" + file + ".json: the look \"" + name +
                                     "\" is defined twice; the later one is used");
            engine::Sprite sprite;
            sprite.name = name;
            sprite.shape = ShapeFrom(s.value("shape", "RoundedRect"));
            sprite.fill = ColorFrom(s.value("fill", nlohmann::json()));
            sprite.border = ColorFrom(s.value("border", nlohmann::json()), {0, 0, 0, 0});
            sprite.borderWidth = s.value("borderWidth", 0.0f);
            sprite.cornerRadius = s.value("cornerRadius", 0.0f);
            sprite.icon = s.value("icon", "");
            sprite.iconColor = ColorFrom(s.value("iconColor", nlohmann::json()));
            sprite.iconSize = s.value("iconSize", sprite.iconSize);
            if (const auto offset = Floats(s.value("iconOffset", nlohmann::json::array()));
                offset.size() == 2)
                sprite.iconOffset = {offset[0], offset[1]};
            assets.sprites[name] = sprite;
        }
    }
    if (!assets.LoadTablesFrom(folder / "tables"))
        engine::Log::Error("Recorded-drop tables are missing from " + (folder / "tables").string() +
                           "; run `pinfall record` to make them");
    return assets;
}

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

// A designer's mistake in an asset file is one line naming the file and the field, and the game
// does not start from it; it never crashes the game. The fuzz test changes one value of a shipped
// file at a time, as a slip of the hand would, and plays each result as far as it loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/SynthClips.hpp"
#include "support/GameCommand.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDataDir.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// A copy of the shipped assets (the tables shared through a link) that a test may break.
struct AssetCopy {
    testing_support::TempDataDir data;
    fs::path folder = data.path / "assets";

    AssetCopy() {
        const fs::path shipped = engine::Paths::AssetsDir();
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path to = folder / entry.path().filename();
            if (entry.path().filename() == "tables")
                fs::create_directory_symlink(entry.path(), to);
            else
                fs::copy(entry.path(), to, fs::copy_options::recursive);
        }
    }
    void Set(const std::string& file, const std::string& pointer, const json& value) const {
        json j = json::parse(Read(folder / file));
        j[json::json_pointer(pointer)] = value;
        Write(folder / file, j.dump());
    }
};

/// The error lines of a load, which must be exactly one when it fails.
std::vector<std::string> Errors(const testing_support::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& e : log.entries)
        if (e.level == engine::LogLevel::Error) lines.push_back(e.text);
    return lines;
}

}  // namespace

// Each of these once aborted, overflowed a buffer or paid from a negative multiplier.
TEST(AssetCheck, EachMistakeIsOneLineNamingTheFileAndTheField) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* file;
        const char* pointer;  // "" writes `text` as the whole file; "-" removes the file
        json value;
        std::string text;
        const char* said;
    } cases[] = {
        {"ui/sprites.json", "/sprites/panel/shape", 0, "",
         "ui/sprites.json: sprites.panel.shape must be a text, not a number"},
        {"ui/sprites.json", "/sprites/panel/shape", "Hexagon", "",
         "sprites.panel.shape is \"Hexagon\""},
        {"ui/sprites.json", "/sprites/chip/fill", json::array({1, 1}), "",
         "sprites.chip.fill must be a colour"},
        {"game.json", "/pools", "x", "", "game.json: pools must be an object, not a text"},
        {"game.json", "/pools/trapFx", 300, "", "game.json: pools.trapFx is 300, outside 0..256"},
        {"game.json", "/percentages/mid", 150, "",
         "game.json: percentages.mid is 150, outside 0..100"},
        {"game.json", "/sounds/click/volume", "loud", "", "sounds.click.volume must be a number"},
        {"board/slots.json", "-", nullptr, "", "board/slots.json is missing"},
        {"board/slots.json", "/counts/9/low", json::array({1, 1, 1, 1, 1, 1, 1, 1}), "",
         "board/slots.json: counts.9.low holds 8 entries, not 9"},
        {"board/slots.json", "/counts/15/high/0", 1e300, "",
         "counts.15.high[0] is 1e+300, outside 0..1000000"},
        {"board/slots.json", "/counts/12/mid/3", -2, "",
         "counts.12.mid[3] is -2, outside 0..1000000"},
        {"board/slots.json", "/counts/10/pitch", "x", "",
         "counts.10.pitch must be a list, not a text"},
        {"board/slots.json", "/defaultGameDifficulty/DropPercentage", 101, "",
         "defaultGameDifficulty.DropPercentage is 101"},
        {"game.json", "", nullptr, "{\"pools\": " + deep + "}",
         "game.json is not valid JSON (nested deeper than 64"},
        {"ui/layout.json", "", nullptr, deep,
         "ui/layout.json is not valid JSON (nested deeper than 64"},
        {"ui/boosts.json", "", nullptr, "[1, 2]", "ui/boosts.json holds a list, not a JSON object"},
        {"ui/look.json", "/stats/strip/y", 1e12, "",
         "ui/look.json: stats.strip.y is 1000000000000.0, outside"},
        {"ui/screens.json", "/leaderboard/ranks", "../../settings.db", "",
         "ui/screens.json: leaderboard.ranks must name a file of the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer);
        AssetCopy copy;
        if (std::string(c.pointer) == "-")
            fs::remove(copy.folder / c.file);
        else if (std::string(c.pointer).empty())
            Write(copy.folder / c.file, c.text);
        else
            copy.Set(c.file, c.pointer, c.value);
        testing_support::LogCapture log;
        EXPECT_FALSE(game::GameAssets::Load(copy.folder).has_value());
        const auto errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
    }
}

// What the shipped files hold loads as before, and the looks keep their defaults where a file
// leaves a field out.
TEST(AssetCheck, TheShippedAssetsLoadWithoutAWord) {
    AssetCopy copy;
    testing_support::LogCapture log;
    const auto assets = game::GameAssets::Load(copy.folder);
    ASSERT_TRUE(assets.has_value());
    EXPECT_TRUE(Errors(log).empty());
    EXPECT_EQ(assets->slots[6].high.size(), 15u);
    EXPECT_FALSE(assets->ranks.ranks.empty());
    EXPECT_EQ(assets->Sprite("panel")->shape, engine::SpriteShape::RoundedRect);
}

namespace {

/// Every value of a JSON document, by pointer.
void Pointers(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (const auto& [key, value] : j.items()) Pointers(value, at / key, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Pointers(j[i], at / i, out);
}

/// What a slip of the hand makes of one value.
json Replacement(std::mt19937& random, const json& old) {
    const json choices[] = {0,
                            -1,
                            1e300,
                            -1e300,
                            1e9,
                            0.5,
                            "x",
                            true,
                            nullptr,
                            json::array(),
                            json::object(),
                            json::array({0}),
                            json::array({1, 2})};
    json pick = choices[random() % std::size(choices)];
    // A list of one entry more or fewer, as an edit that drops or duplicates a line makes.
    if (old.is_array() && !old.empty() && random() % 3 == 0) {
        pick = old;
        if (random() % 2)
            pick.erase(pick.size() - 1);
        else
            pick.push_back(old.back());
    }
    return pick;
}

}  // namespace

// A few hundred one-value mistakes over the files the game reads, from a fixed seed: each either
// loads and builds a scene that plays a few frames, or is refused in one line naming its file.
TEST(AssetCheck, OneChangedValueInAnyAssetNeverCrashesTheGame) {
    const std::vector<std::string> files{"board/slots.json",  "game.json",       "leaderboard.json",
                                         "ui/sprites.json",   "ui/layout.json",  "ui/boosts.json",
                                         "ui/look.json",      "ui/offers.json",  "ui/screens.json",
                                         "audio/sounds.json", "board/board.json"};
    AssetCopy copy;
    engine::RemoteTuning::Clear();
    std::mt19937 random(20261225);
    int refused = 0, played = 0;
    for (int round = 0; round < 330; ++round) {
        const std::string& file = files[round % files.size()];
        const std::string original = Read(copy.folder / file);
        json document = json::parse(original);
        std::vector<json::json_pointer> pointers;
        Pointers(document, json::json_pointer(), pointers);
        const json::json_pointer at = pointers[1 + random() % (pointers.size() - 1)];
        document[at] = Replacement(random, document[at]);
        Write(copy.folder / file, document.dump());
        SCOPED_TRACE(file + " " + at.to_string() + " = " + document[at].dump().substr(0, 60));

        testing_support::LogCapture log;
        if (file == "audio/sounds.json") {
            // The sounds load on their own: a broken recipe plays silent.
            const auto clips = engine::SynthClips::Load((copy.folder / file).string());
            EXPECT_GE(clips.size(), engine::SynthClips::GameClipNames().size());
        } else if (const auto assets = game::GameAssets::Load(copy.folder)) {
            engine::Scene scene;
            if (game::TryBuildGameScene(scene, *assets, nullptr)) {
                scene.RunFrames(3);
                ++played;
            } else {
                ++refused;
            }
        } else {
            ++refused;
            const auto errors = Errors(log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].find(file) != std::string::npos ||
                        errors[0].find(fs::path(file).filename().string()) != std::string::npos)
                << errors[0];
        }
        Write(copy.folder / file, original);
    }
    // Both outcomes occur: the mistakes are neither all harmless nor all caught by one check.
    std::printf("%d refused, %d played\n", refused, played);
    EXPECT_GT(refused, 50);
    EXPECT_GT(played, 50);
}

// What a designer sees from the command line: one line and exit 2, from every mode, whether the
// reader or the scene finds the mistake.
TEST(AssetCheck, TheGameAndItsToolsRefuseABrokenAssetInOneLineWithExit2) {
    struct Case {
        const char* file;
        const char* pointer;
        json value;
        std::vector<std::string> mode;
    } cases[] = {
        {"ui/layout.json", "/board/pinFlashTime", "x", {"play", "--headless", "--drops", "3"}},
        {"ui/sprites.json", "/sprites/panel/shape", 0, {"play", "--headless", "--drops", "3"}},
        {"board/slots.json", "/counts/9/low/0", -1, {"replay-check"}},
        {"game.json",
         "/pools",
         "x",
         {"simulate", "--row", "8", "--start", "100", "--bet", "1", "--count", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer);
        AssetCopy copy;
        copy.Set(c.file, c.pointer, c.value);
        std::vector<std::string> args = c.mode;
        args.insert(args.end(), {"--assets", copy.folder.string(), "--data-dir",
                                 (copy.data.path / "data").string()});
        const auto run = testing_support::RunGame(args, copy.data.path / "out.txt");
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find("cannot be played"), std::string::npos) << run.output;
    }
}

// A value every shipped layout sets has no stand-in in code: a file without it is named with the
// field in one line, and the game exits 2 rather than play a look nobody chose.
TEST(AssetCheck, ALayoutWithoutARequiredFieldIsOneLineNamingItAndExit2) {
    struct Case {
        const char* file;
        const char* pointer;
        const char* said;
    } cases[] = {
        {"ui/layout.json", "/board/pinFlashTime", "ui/layout.json: board.pinFlashTime is missing"},
        {"ui/layout.json", "/board/bucket/corner",
         "ui/layout.json: board.bucket.corner is missing"},
        {"ui/layout.json", "/board/slotLabelColor",
         "ui/layout.json: board.slotLabelColor is missing"},
        {"ui/boosts.json", "/lines/thickness", "ui/boosts.json: lines.thickness is missing"},
        {"ui/boosts.json", "/jackpotMark/crown/jewelRadius",
         "ui/boosts.json: jackpotMark.crown.jewelRadius is missing"},
        {"ui/boosts.json", "/goldenRing/pulse/period",
         "ui/boosts.json: goldenRing.pulse.period is missing"},
        {"ui/look.json", "/stats/strip/spacing", "ui/look.json: stats.strip.spacing is missing"},
        {"ui/screens.json", "/privacy/body/step", "ui/screens.json: privacy.body.step is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer);
        AssetCopy copy;
        json j = json::parse(Read(copy.folder / c.file));
        const json::json_pointer at(c.pointer);
        j[at.parent_pointer()].erase(at.back());
        Write(copy.folder / c.file, j.dump());
        {
            testing_support::LogCapture log;
            const auto assets = game::GameAssets::Load(copy.folder);
            ASSERT_TRUE(assets.has_value());
            engine::Scene scene;
            EXPECT_FALSE(game::TryBuildGameScene(scene, *assets, nullptr).has_value());
            const auto errors = Errors(log);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
        }
        const auto run = testing_support::RunGame(
            {"play", "--headless", "--drops", "3", "--assets", copy.folder.string(), "--data-dir",
             (copy.data.path / "data").string()},
            copy.data.path / "out.txt");
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

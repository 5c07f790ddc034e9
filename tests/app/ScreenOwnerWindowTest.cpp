// One owner of the screen, in the real window driven by clicks and keys: an automatic boost offer
// never opens over another popup nor stops AUTO, the ad it plays is the one it names, and Escape
// on the main screen asks before the game quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Process.hpp"
#include "support/WindowDriver.hpp"

using namespace testing_support;

namespace {

/// A data folder whose tuning makes the first automatic offer due 6 s after the start.
struct OfferSoon {
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("pinfall-owner-" + std::to_string(std::random_device{}()));
    std::vector<std::string> args;
    OfferSoon() {
        std::filesystem::create_directories(data);
        std::ofstream(data / "tuning.json")
            << R"({"game_ads_activation": true, "starting_tickets": 0, "house_ad_seconds": 1.0,
                  "brevont_ads_interstitial_first_int_display_after_start": 12,
                  "auto_rewarded_dating_before_interstitial": 6})";
        args = {"--tuning", (data / "tuning.json").string()};
    }
    ~OfferSoon() { std::filesystem::remove_all(data); }
    std::unique_ptr<LoggedGame> game;  // its log lines as they are written
    void Start(const PrivateDisplay& display, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), args.begin(), args.end());
        game = std::make_unique<LoggedGame>(display, data, extra);
    }
    std::string Log() const { return game->Log(); }
    bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
    /// The boost the automatic offer named, or empty while none opened.
    std::string AutomaticKind() const {
        std::smatch m;
        const std::string log = Log();
        static const std::regex offer("Boost offer: ([a-z_]+) \\(automatic\\)");
        return std::regex_search(log, m, offer) ? m[1].str() : std::string();
    }
    /// Where the game keeps its data (a throwaway copy when staged).
    std::filesystem::path Folder() const {
        const auto copy = game->Folder();
        return copy.empty() ? data : copy;
    }
    bool Analytics(const std::string& name, const std::string& id) const {
        std::ifstream in(Folder() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_discarded() || event.value("name", "") != name) continue;
            for (const auto& p : event.value("parameters", nlohmann::json::array()))
                if (p.value("name", "") == "id" && p.value("value", "") == id) return true;
        }
        return false;
    }
};

bool Running(WindowGame& game) { return !game.process->Wait(std::chrono::milliseconds(10)); }

}  // namespace

// The coin offer is open when the automatic offer falls due: it waits, and opens alone once the
// coin offer is closed. Enter then plays the ad of the boost it names, and that boost is paid.
// Escape on the main screen asks; the second Escape quits.
TEST(ScreenOwnerWindow, ADueOfferWaitsForTheCoinOfferToCloseThenPaysTheBoostItNames) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    OfferSoon soon;
    const auto offers = UiFile("offers");
    soon.Start(display);
    WindowGame& game = *soon.game->game;
    ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
    const std::string& w = game.window;

    EXPECT_EQ(Click(display.name, w, UiPoint(offers.at("gemButton"))), 0);  // the coin offer
    ASSERT_TRUE(
        Eventually([&] { return soon.Logged("Automatic offer waits: the screen is busy"); }));
    Sleep(2500);
    EXPECT_EQ(soon.AutomaticKind(), "") << "the automatic offer opened over the coin offer";

    EXPECT_EQ(Click(display.name, w, UiPoint(offers.at("frame").at("close"))), 0);
    ASSERT_TRUE(Eventually([&] { return !soon.AutomaticKind().empty(); }));
    const std::string kind = soon.AutomaticKind();
    Sleep(300);
    EXPECT_EQ(PressKey(display.name, w, "Return"), 0);  // watch the ad it names
    EXPECT_TRUE(Eventually([&] { return soon.Analytics("rw_ad_completed", kind); })) << kind;
    EXPECT_TRUE(soon.Logged("Rewarded ad " + kind + ": finished"));
    // Paid as named (a golden ball with no trap to turn pays a ticket instead, and says so).
    EXPECT_TRUE(Eventually([&] {
        return soon.Logged("Boost granted: " + kind) ||
               (kind == "golden_ball" && soon.Logged("a ticket is given instead"));
    })) << kind;
    EXPECT_FALSE(soon.Logged("Rewarded ad gems_offered")) << "the hidden coin offer's ad played";

    Sleep(500);
    EXPECT_EQ(PressKey(display.name, w, "Escape"), 0);
    ASSERT_TRUE(Eventually([&] { return soon.Logged("Quit? asked"); }));
    Sleep(300);
    EXPECT_TRUE(Running(game)) << "Escape on the main screen quit without asking";
    EXPECT_EQ(PressKey(display.name, w, "Escape"), 0);
    const auto code = game.process->Wait(std::chrono::seconds(20));
    ASSERT_TRUE(code.has_value()) << "the second Escape did not quit";
    EXPECT_EQ(*code, 0);
}

// AUTO drops on through a due offer: the offer waits while AUTO runs and opens once the player
// stops it. Escape then closes only the offer, and the game asks before it quits.
TEST(ScreenOwnerWindow, AutoKeepsDroppingThroughADueOfferWhichOpensWhenAutoStops) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    OfferSoon soon;
    soon.Start(display, {"--autodrop", "0.3"});
    WindowGame& game = *soon.game->game;
    ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
    const std::string& w = game.window;

    ASSERT_TRUE(
        Eventually([&] { return soon.Logged("Automatic offer waits: the screen is busy"); }));
    std::set<std::string> balances;  // every drop and landing saves a new one
    for (int i = 0; i < 20; ++i, Sleep(200)) balances.insert(StoredText(soon.Folder(), "Money"));
    EXPECT_GE(balances.size(), 5u) << "AUTO stopped dropping at the due offer";
    EXPECT_EQ(soon.AutomaticKind(), "") << "the offer opened while AUTO ran";

    EXPECT_EQ(PressKey(display.name, w, "a"), 0);  // AUTO off
    ASSERT_TRUE(Eventually([&] { return !soon.AutomaticKind().empty(); }));
    Sleep(300);
    EXPECT_EQ(PressKey(display.name, w, "Escape"), 0);  // closes the offer only
    Sleep(500);
    EXPECT_TRUE(Running(game)) << "Escape under a popup quit the game";
    EXPECT_FALSE(soon.Logged("Quit? asked")) << "Escape under a popup asked to quit";
    EXPECT_EQ(QuitByEscape(display.name, w), 0);
    const auto code = game.process->Wait(std::chrono::seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(soon.Logged("Quit? asked"));
}

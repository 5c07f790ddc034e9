/*
 * Checks what reaches the analytics file when an ad is shown, and when nothing may reach it: no
 * reported revenue, or a player who said no. Most tests start a rewarded ad straight through
 * AdsManager, run the scene past its end and compare the lines written. They wait for the
 * dependency check first, so that its outcome is settled before events are counted. Others cover
 * the object that is visible only with ads on, and a file that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ads/AdsEnabledObject.hpp"
#include "ads/OfferScene.hpp"
#include "foundation/Constants.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/AnalyticsLog.hpp"
#include "support/LogCapture.hpp"

using testing_support::LogCapture;
using testing_support::OfferScene;

namespace {
// 0.25 has an exact binary form, so the comparison below needs no tolerance.
const nlohmann::json kNoGifts = {{"starting_tickets", 0}, {"house_ad_revenue", 0.25}};
}

TEST(RevenueReporting, EveryImpressionLogsTwoEventsWithTheSameParametersInOrder) {
    OfferScene s(kNoGifts);
    engine::AppAnalytics::WaitForDependencyCheck();
    s.ads->ShowRewarded(AdsType::Gem);
    s.Run(s.service->seconds + 0.1f);
    std::vector<nlohmann::json> app;
    for (const auto& line : s.AnalyticsLines())
        if (line["service"] == "app") app.push_back(line);
    // Stops the test here if the count is wrong, as the next lines index both entries.
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0]["name"], "ad_impression");
    EXPECT_EQ(app[1]["name"], "custom_ad_impression");
    EXPECT_EQ(app[0]["parameters"], app[1]["parameters"]);
    // JSON lists compare element by element, so this fixes the order of the parameters as well as
    // their values.
    const auto expected = nlohmann::json::parse(R"([{"name":"ad_platform","value":"pinfall_house"},
        {"name":"ad_source","value":"house"},{"name":"ad_unit_name","value":"pinfall_house_rewarded"},
        {"name":"ad_format","value":"rewarded_video"},{"name":"value","value":0.25},{"name":"currency","value":"USD"}])");
    EXPECT_EQ(app[0]["parameters"], expected);
    // Tapped, then the impression as the ad shows, then the completion.
    std::vector<std::string> order;
    // Takes the lines of both services together, since the order between them is what is checked.
    for (const auto& line : s.AnalyticsLines()) order.push_back(line["name"]);
    EXPECT_EQ(order, (std::vector<std::string>{"rw_ad_tapped", "ad_impression",
                                               "custom_ad_impression", "rw_ad_completed"}));
}

TEST(RevenueReporting, AnImpressionWithoutRevenueLogsNothing) {
    // The nullopt is the missing revenue. It differs from the 0.0 set further down, which does log
    // both events.
    engine::ImpressionData impression{"house", "instance", "rewarded_video", std::nullopt,
                                      "estimated"};
    OfferScene s(kNoGifts);
    engine::AppAnalytics::WaitForDependencyCheck();
    ControllerAnalytics::OnImpression(impression);
    EXPECT_TRUE(s.AnalyticsLines().empty());
    impression.revenue = 0.0;  // a revenue of nothing is still a reported revenue
    ControllerAnalytics::OnImpression(impression);
    EXPECT_EQ(s.AnalyticsLines().size(), 2u);
}

TEST(RevenueReporting, AFailedDependencyCheckStillCollectsAndLogsOneError) {
    LogCapture log;
    // Set before the scene exists, because the check belongs to its start. The status has to
    // outlast the Reset in OfferScene's constructor.
    engine::AppAnalytics::SetDependencyStatusForTest(3);
    {
        OfferScene s(kNoGifts);
        engine::AppAnalytics::WaitForDependencyCheck();
        // Collection stays on although the failed check leaves no default instance.
        EXPECT_TRUE(engine::AppAnalytics::CollectionEnabled());
        EXPECT_FALSE(engine::AppAnalytics::HasDefaultInstance());
    }
    // The status is static, so without this the tests that follow would start with a failed check.
    // The inner block has already ended the scene that used it.
    engine::AppAnalytics::SetDependencyStatusForTest(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Could not resolve all app analytics dependencies: status 3"),
              1);
}

// The player's choice holds from the start and from the moment it changes while playing.
TEST(RevenueReporting, NothingIsCollectedWhileThePlayerSaysNo) {
    OfferScene s(kNoGifts, false);
    // The stored value runs against the name: 1 stops collection and 0 allows it. It is set before
    // the first frame, so not even the start may log.
    Misc::Constants::SetAnalytics(1);
    s.scene.RunFrames(1);
    engine::AppAnalytics::WaitForDependencyCheck();
    s.ads->ShowRewarded(AdsType::Gem);
    s.Run(s.service->seconds + 0.1f);
    EXPECT_TRUE(s.AnalyticsLines().empty());

    Misc::Constants::SetAnalytics(0);  // the privacy switch turned on while playing
    s.ads->ShowRewarded(AdsType::Gem);
    // Six frames: enough for the tap and the impression, with the ad still running.
    s.Run(0.1f);
    EXPECT_EQ(s.AnalyticsLines().size(), 3u);  // tapped and the two impression events
    Misc::Constants::SetAnalytics(1);          // and off again
    // The ad ends in this stretch, and its completion would be a fourth line. The count stays at 3
    // because the choice is applied to each event, not once per ad.
    s.Run(s.service->seconds);
    EXPECT_EQ(s.AnalyticsLines().size(), 3u);
}

TEST(AdsEnabledObject, HidesItsObjectUnlessAdsAreOn) {
    // Covers a missing setting as well as false and true: without a value, ads count as off.
    for (const auto& [tuning, shown] :
         {std::pair{nlohmann::json::object(), false},
          std::pair{nlohmann::json{{"game_ads_activation", false}}, false},
          std::pair{nlohmann::json{{"game_ads_activation", true}}, true}}) {
        // Not started yet, so the badge is already there when the first frame runs.
        OfferScene s(tuning, false);
        auto& badge = s.scene.CreateObject("Badge");
        badge.AddComponent<AdsEnabledObject>();
        s.scene.RunFrames(1);
        EXPECT_EQ(badge.ActiveSelf(), shown) << tuning;
    }
}

// A cent is written as a cent: the tuned revenue goes to analytics as the double it was written
// as, not through a float (0.009999999776482582).
TEST(RevenueReporting, TheTunedRevenueReachesAnalyticsExactlyAsWritten) {
    OfferScene s({{"starting_tickets", 0}, {"house_ad_revenue", 0.01}});
    engine::AppAnalytics::WaitForDependencyCheck();
    s.ads->ShowRewarded(AdsType::Gem);
    s.Run(s.service->seconds + 0.1f);
    std::ifstream in(engine::AnalyticsLog::Path());
    // Searches the raw text rather than parsed JSON, because the digits as written are what
    // matters.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find(R"({"name":"value","value":0.01})"), std::string::npos) << text;
}

// An analytics file that cannot be written is said once, not once per event, and an error that
// only shows when the line is flushed (a full disk) is said too.
TEST(RevenueReporting, AnAnalyticsFileThatCannotBeWrittenIsSaidOnce) {
    OfferScene s(kNoGifts);
    // A late event from the scene's start could otherwise hit the broken path and use up the one
    // error line.
    engine::AppAnalytics::WaitForDependencyCheck();
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a folder");
        const auto path = engine::AnalyticsLog::Path();
        // Clears what is at the path, since neither the link nor the folder can be created over an
        // existing file.
        std::filesystem::remove_all(path);
        // The two cases fail at different points: a folder cannot be opened for writing, while
        // /dev/full opens normally and reports no space once data is flushed to it.
        if (fullDisk)
            std::filesystem::create_symlink("/dev/full", path);
        else
            std::filesystem::create_directory(path);
        LogCapture log;
        for (int event = 0; event < 5; ++event)
            engine::AnalyticsLog::Append({{"service", "test"}, {"name", "event"}});
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_TRUE(log.Contains("Could not write analytics events to " + path.string()));
        // Removes the link itself, not the device it points to.
        std::filesystem::remove_all(path);
        // The first write that succeeds logs the recovery and makes the error reportable again.
        // The second round depends on this: it too expects exactly one entry from its five events.
        engine::AnalyticsLog::Append({{"service", "test"}, {"name", "event"}});
        EXPECT_TRUE(log.Contains("written to " + path.string() + " again"));
    }
}

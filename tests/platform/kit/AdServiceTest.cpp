/*
 * Runs ad requests from start to answer against the headless and the house ad service, and checks
 * what the listeners hear. Each test builds a rig that installs a fresh service as the current
 * one, wires a scene, a card and a host around it, and records results and impressions in its own
 * fields. Time moves only when a test runs frames, so the pattern is ask, step, then look. Tuning
 * goes in through the rig's constructor because it has to be in place before the service is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "platform/kit/AdServiceHost.hpp"
#include "platform/kit/HeadlessAdService.hpp"
#include "platform/kit/HouseAdCard.hpp"
#include "platform/kit/HouseAdService.hpp"
#include "platform/ui/ModalLayer.hpp"

using engine::AdCategory;
using engine::AdPlacement;
using engine::RewardedResult;

namespace {

/// A scene with the ad host and its card, on a fresh service of type S; results are recorded.
template <class S>
struct AdRig {
    engine::Scene scene;
    // Not owned: the service itself belongs to AdService once the constructor has handed it over.
    S* service = nullptr;
    engine::HouseAdCard* card = nullptr;
    std::vector<std::pair<RewardedResult, std::string>> results;
    int impressions = 0;

    explicit AdRig(const nlohmann::json& tuning = nlohmann::json::object()) {
        engine::RemoteTuning::SetValuesForTest(tuning);
        auto fresh = std::make_unique<S>();
        // Taken before the move, which leaves `fresh` null.
        service = fresh.get();
        engine::AdService::Use(std::move(fresh));
        auto& cardObject = scene.CreateObject("Card");
        // The lambda reads `card` when it is called, not now, so it may be set up before the next
        // line fills the pointer. It also captures `this`, so a rig has to stay where it was
        // built.
        cardObject.AddComponent<engine::ModalLayer>().onClose = [this] { card->Close(); };
        card = &cardObject.AddComponent<engine::HouseAdCard>();
        card->countdown =
            &scene.CreateObject("Countdown", &cardObject).AddComponent<engine::Text>();
        card->reward = &scene.CreateObject("Reward", &cardObject).AddComponent<engine::Text>();
        card->rewardNames["golden_ball"] = "Golden Ball";
        // Hidden from the start, so a card found active after a request was shown by that request.
        cardObject.SetActive(false);
        scene.CreateObject("Host").AddComponent<engine::AdServiceHost>().card = card;
        service->Initialize(false);
        service->AddRewardedListener([this](RewardedResult r, const engine::AdRequest& q) {
            results.push_back({r, q.itemId});
        });
        service->AddImpressionListener([this](const engine::ImpressionData&) { ++impressions; });
        scene.RunFrames(1);
    }
    // Tuning is static and would otherwise carry over into the next test. The body runs before the
    // members go, so the tuning is cleared while the scene still exists.
    ~AdRig() { engine::RemoteTuning::Clear(); }
    void Show(const std::string& id = "golden_ball") {
        service->ShowRewarded(AdCategory::Booster, AdPlacement::NormalLevel, id);
    }
};

}  // namespace

TEST(HeadlessAdService, AnswersOnceAfterItsGameTimeAndShowsOneAdAtATime) {
    AdRig<engine::HeadlessAdService> rig(nlohmann::json{{"house_ad_seconds", 2.0}});
    rig.Show("jack_pot");
    EXPECT_TRUE(rig.results.empty()) << "never inside the request";
    EXPECT_FALSE(rig.service->IsRewardedAvailable());
    rig.Show("row_unlock");  // refused: one ad is on screen
    // 60 frames make one second, half of this ad's two; the 62 that follow bring the total to 122,
    // just past the end at 120.
    rig.scene.RunFrames(60);
    EXPECT_TRUE(rig.results.empty());
    EXPECT_EQ(rig.impressions, 1);
    rig.scene.RunFrames(62);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], std::make_pair(RewardedResult::Finished, std::string("jack_pot")));
    // Longer than a whole second ad, so a repeated answer, or one for the refused request, would
    // show up here.
    rig.scene.RunFrames(200);
    EXPECT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.service->shown, 1);
    EXPECT_TRUE(rig.service->IsRewardedAvailable());
}

TEST(HeadlessAdService, TuningMakesAdsFailOrUnavailable) {
    {
        // The inner block ends this rig, and clears its tuning, before the next rig stores its own
        // values.
        AdRig<engine::HeadlessAdService> rig(
            nlohmann::json{{"house_ad_fails", true}, {"house_ad_seconds", 0}});
        rig.Show();
        rig.scene.RunFrames(2);
        ASSERT_EQ(rig.results.size(), 1u);
        EXPECT_EQ(rig.results[0].first, RewardedResult::Failed);
        EXPECT_EQ(rig.impressions, 0) << "a failed ad made no impression";
    }
    AdRig<engine::HeadlessAdService> rig(nlohmann::json{{"house_ad_available", false}});
    EXPECT_FALSE(rig.service->IsRewardedAvailable());
    rig.Show();
    rig.scene.RunFrames(400);
    EXPECT_TRUE(rig.results.empty());
}

// The card runs on real seconds: a paused game does not hold the ad up.
TEST(HouseAdCard, WatchedToTheEndInRealTimeItFinishesAndClosedEarlyItSkips) {
    AdRig<engine::HouseAdService> rig(nlohmann::json{{"house_ad_seconds", 3.0}});
    rig.Show();
    EXPECT_TRUE(rig.card->gameObject().ActiveSelf());
    EXPECT_EQ(rig.card->reward->text, "Reward: Golden Ball");
    rig.scene.SetPaused(true);
    rig.scene.RunFrames(1);
    EXPECT_EQ(rig.impressions, 1);
    rig.scene.RunFrames(66);  // 1.1 s
    EXPECT_EQ(rig.card->countdown->text, "2");
    // 1 + 66 + 120 = 187 frames, about 3.1 s, which is just past the three seconds of the ad.
    rig.scene.RunFrames(120);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0].first, RewardedResult::Finished);
    EXPECT_FALSE(rig.card->gameObject().ActiveSelf());

    rig.Show();
    // Half a second into the second ad, far from its end, so closing it now counts as skipping.
    // The scene is still paused.
    rig.scene.RunFrames(30);
    // Goes through the modal layer, whose onClose calls the card's Close; the direct call below is
    // therefore the second close of the same ad.
    EXPECT_TRUE(engine::ModalLayer::CloseTop());  // Escape
    rig.card->Close();  // and the close control after it: still one result
    // Runs well past the ad's three seconds: a timer still going after the close would add a third
    // result.
    rig.scene.RunFrames(400);
    ASSERT_EQ(rig.results.size(), 2u);
    EXPECT_EQ(rig.results[1].first, RewardedResult::Skipped);
}

TEST(HouseAdCard, AFailingAdShowsNoCardAndFailsOnTheNextFrame) {
    AdRig<engine::HouseAdService> rig(nlohmann::json{{"house_ad_fails", true}});
    rig.Show();
    EXPECT_FALSE(rig.card->gameObject().ActiveSelf());
    EXPECT_TRUE(rig.results.empty());
    rig.scene.RunFrames(1);
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0].first, RewardedResult::Failed);
}

TEST(AdService, AnAdStillOnScreenWhenTheSceneEndsIsDroppedUnanswered) {
    // Declared outside the block because the rig's own results vanish with it, while this list can
    // still be read after the scene has ended.
    std::vector<RewardedResult> results;
    {
        AdRig<engine::HeadlessAdService> rig;
        rig.service->AddRewardedListener(
            [&](RewardedResult r, const engine::AdRequest&) { results.push_back(r); });
        rig.Show();
    }
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(engine::AdService::Current().IsShowing());
}

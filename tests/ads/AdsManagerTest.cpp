#include <gtest/gtest.h>

#include "ads/OfferScene.hpp"
#include "board/XSelectViewController.hpp"
#include "foundation/Constants.hpp"
#include "platform/Random.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

using engine::RewardedResult;
using testing_support::OfferScene;

namespace {

const nlohmann::json kAdsOn = {{"game_ads_activation", true}, {"starting_tickets", 0}};

/// Seeds the game's draws so that the next offer draw is `kind` (the draw is one integer 0..3).
void NextDrawIs(AdsType kind) {
    for (uint32_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, 4) == static_cast<int>(kind)) {
            engine::Random::Seed(seed);
            return;
        }
    }
}

}  // namespace

TEST(AdsManager, TheFirstAutomaticOfferComes54SecondsAfterStartOnlyWithAdsOn) {
    for (bool on : {true, false}) {
        NextDrawIs(AdsType::JackPot);
        OfferScene s(nlohmann::json{{"game_ads_activation", on}});
        s.Run(53.9f);
        EXPECT_FALSE(s.popup->IsShown()) << on;
        s.Run(0.2f);
        EXPECT_EQ(s.popup->IsShown(), on);
        if (!on) continue;
        EXPECT_TRUE(s.popup->isAuto);
        EXPECT_EQ(s.popup->openType, AdsType::JackPot);
        EXPECT_EQ(s.triggers, std::vector<std::string>{"JackPot"});
    }
}

// A dating time at or above the first-display time shows the first offer at once. A closed
// offer waits at least the floor (else it would reopen the moment it closed), and one line
// names the two tuning values that made the floor apply.
TEST(AdsManager, ADatingTimeAtOrAboveTheFirstDisplayOffersAtOnceAndAClosedOfferAfterTheFloor) {
    for (int dating : {60, 90}) {
        NextDrawIs(AdsType::NoRiskZone);
        testing_support::LogCapture log;
        OfferScene s(nlohmann::json{{"game_ads_activation", true},
                                    {"auto_rewarded_dating_before_interstitial", dating}});
        EXPECT_EQ(s.ads->OfferWait(), 0);
        EXPECT_EQ(s.ads->OfferWait(true), AdsManager::kMinimumOfferWait);
        ASSERT_TRUE(s.popup->IsShown()) << dating << ": the first offer comes at once";
        EXPECT_FALSE(log.Contains("is below 10 s")) << "no floor before a close";
        NextDrawIs(AdsType::XLine);
        s.popup->PopUpClose();
        EXPECT_EQ(log.Count("Automatic offer: "
                            "brevont_ads_interstitial_first_int_display_after_start (60) minus "
                            "auto_rewarded_dating_before_interstitial (" +
                            std::to_string(dating) +
                            ") is below 10 s; a closed offer comes back after 10 s"),
                  1);
        s.Run(AdsManager::kMinimumOfferWait - 0.5f);
        EXPECT_FALSE(s.popup->IsShown()) << dating << ": a closed offer came straight back";
        s.Run(1);
        EXPECT_TRUE(s.popup->IsShown()) << dating;
        EXPECT_EQ(s.popup->openType, AdsType::XLine);
    }
}

TEST(AdsManager, TheTimerOverAPopupOpenedByAButtonMakesItAutomaticAndOneTimerRunsAtMost) {
    OfferScene s(kAdsOn);
    s.ads->XLine();
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_FALSE(s.popup->isAuto);
    s.Run(54.5f);
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.popup->openType, AdsType::XLine) << "no second offer replaces the shown one";
    EXPECT_TRUE(s.popup->isAuto);
    EXPECT_FALSE(s.ads->OfferTimerArmed());
    s.popup->PopUpClose();  // closing it now re-arms the timer
    s.ads->AutoPopUpsClose();
    s.ads->AutoPopUpsClose();
    EXPECT_EQ(s.ads->RunningRoutineCount(), 1);
}

// Pressing a boost button while an ad plays sets the latest kind, but the ad pays what it was
// shown for: here the row unlock, logged as such.
TEST(AdsManager, AFinishedAdGrantsTheKindItWasShownForAndLogsItsCompletion) {
    OfferScene s(kAdsOn);
    s.ads->ShowRewarded(AdsType::Row);
    EXPECT_TRUE(s.service->IsShowing());
    s.ads->NoRiskZone();  // the player presses a boost button meanwhile
    EXPECT_EQ(s.ads->type, AdsType::NoRiskZone);
    s.popup->Hide();
    s.Run(s.service->seconds + 0.1f);
    EXPECT_FALSE(s.service->IsShowing());
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_TRUE(s.noRiskView->GetActive()) << "the no-risk zone was granted for the row's ad";
    EXPECT_EQ(s.AdEvents(),
              (std::vector<std::string>{"rw_ad_tapped row_unlock", "rw_ad_completed row_unlock"}));
    EXPECT_TRUE(s.ads->OfferTimerArmed());
    s.data.ReopenStore();  // the unlock was saved at once
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
}

// A failed or skipped ad grants nothing and leaves the automatic offer idle: it comes back
// only after the next finished ad (after the failure here) or spent ticket (after the skip).
TEST(AdsManager, AFailedOrSkippedAdGrantsNothingAndTheOfferStaysOffUntilAFinishedAdOrATicket) {
    for (RewardedResult result : {RewardedResult::Failed, RewardedResult::Skipped}) {
        NextDrawIs(AdsType::JackPot);
        OfferScene s(kAdsOn);
        s.service->answer = result;
        s.Run(54.1f);
        ASSERT_TRUE(s.popup->IsShown());
        s.popup->ClickAds();
        EXPECT_FALSE(s.popup->IsShown()) << "the popup goes when the ad is asked for";
        s.Run(s.service->seconds + 0.1f);
        EXPECT_TRUE(s.jackPotView->GetActive()) << "nothing granted";
        const bool failed = result == RewardedResult::Failed;
        const std::vector<std::string> expected =
            failed ? std::vector<std::string>{"rw_ad_tapped jack_pot", "rw_ad_failed jack_pot"}
                   : std::vector<std::string>{"rw_ad_tapped jack_pot"};
        EXPECT_EQ(s.AdEvents(), expected);
        EXPECT_FALSE(s.ads->OfferTimerArmed());
        s.Run(300);
        EXPECT_FALSE(s.popup->IsShown()) << static_cast<int>(result) << ": an offer came back";

        if (failed) {  // a finished ad turns them on again
            s.service->answer = RewardedResult::Finished;
            s.ads->ShowRewarded(AdsType::Row);
            s.Run(s.service->seconds + 0.1f);
        } else {  // and so does a spent ticket
            engine::SettingsStore::Shared().SetInt(Misc::Constants::SkipIt, 1);
            s.ads->NoRiskZone();
            s.popup->SkipIt();
        }
        EXPECT_TRUE(s.ads->OfferTimerArmed());
        NextDrawIs(AdsType::GoldenBall);
        s.Run(54.5f);
        EXPECT_TRUE(s.popup->IsShown()) << static_cast<int>(result);
        EXPECT_TRUE(s.popup->isAuto);
    }
}

TEST(AdsManager, WithAdsOffAMissedAdStartsNoAutomaticOffers) {
    OfferScene s(nlohmann::json{{"starting_tickets", 0}});
    s.service->answer = RewardedResult::Failed;
    s.ads->ShowRewarded(AdsType::Gem);
    s.Run(s.service->seconds + 0.1f);
    EXPECT_FALSE(s.ads->OfferTimerArmed());
    s.Run(120);
    EXPECT_FALSE(s.popup->IsShown());
}

TEST(AdsManager, WithNoAdToShowTheBoostPopupStaysAndNothingIsLogged) {
    OfferScene s(kAdsOn);
    s.service->available = false;
    s.ads->JackPot();
    s.popup->ClickAds();
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_TRUE(s.AdEvents().empty());
    s.popup->PopUpClose();
}

// When the wait runs out with no ad to show, the routine ends: no popup, and the timer stays
// idle even once ads come back.
TEST(AdsManager, WhenTheWaitEndsWithNoAdToShowTheTimerStaysIdle) {
    OfferScene s(kAdsOn);
    s.service->available = false;
    s.Run(54.5f);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_FALSE(s.ads->OfferTimerArmed());
    s.service->available = true;
    s.Run(300);
    EXPECT_FALSE(s.popup->IsShown());
}

TEST(AdsManager, ATicketOnTheJackpotGrantsItLikeAFinishedAdButLogsNothing) {
    OfferScene s(kAdsOn);
    engine::SettingsStore::Shared().SetInt(Misc::Constants::SkipIt, 1);
    s.ads->JackPot();
    s.popup->SkipIt();
    EXPECT_FALSE(s.jackPotView->GetActive()) << "the jackpot countdown runs";
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_TRUE(s.AdEvents().empty());
    EXPECT_TRUE(s.ads->OfferTimerArmed());
    s.data.ReopenStore();  // the spent ticket was saved at once
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 0);

    s.ads->XLine();  // no ticket left: nothing happens
    EXPECT_EQ(s.popupTickets->ticketText->text, "0");
    s.popup->SkipIt();
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_TRUE(s.linesView->GetActive());
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 0);
}

// While a timed boost counts down, the automatic offer is the golden ball, whichever of the
// three countdowns runs; the golden ball itself is offered whatever runs.
TEST(AdsManager, WhileACountdownRunsTheAutomaticOfferIsTheGoldenBall) {
    struct Case {
        const char* what;
        AdsType draw;
        int running;  // 0 none, 1 jackpot, 2 no-risk zone, 3 lines
        AdsType offered;
    } cases[] = {
        {"lines drawn, jackpot running", AdsType::XLine, 1, AdsType::GoldenBall},
        {"jackpot drawn, no-risk running", AdsType::JackPot, 2, AdsType::GoldenBall},
        {"no-risk drawn, its own lines running", AdsType::NoRiskZone, 3, AdsType::GoldenBall},
        {"golden drawn, jackpot running", AdsType::GoldenBall, 1, AdsType::GoldenBall},
        {"lines drawn, nothing running", AdsType::XLine, 0, AdsType::XLine}};
    for (const Case& c : cases) {
        OfferScene s(kAdsOn);
        s.Run(50);
        if (c.running == 1) s.jackPotView->Active();
        if (c.running == 2) s.noRiskView->Active();
        if (c.running == 3) s.linesView->Active();
        NextDrawIs(c.draw);
        s.Run(4.5f);
        ASSERT_TRUE(s.popup->IsShown()) << c.what;
        EXPECT_EQ(s.popup->openType, c.offered) << c.what;
    }
}

// A golden ball that no trap can take is never sold: no ad, no ticket; and when the board
// changes under a watched ad so that no trap can take it, the player gets a ticket instead.
TEST(AdsManager, AGoldenBallNoTrapCanTakeCostsThePlayerNothing) {
    OfferScene s(kAdsOn);
    ASSERT_TRUE(AdsManager::CanGrant(AdsType::GoldenBall));
    s.ads->ShowRewarded(AdsType::GoldenBall);
    s.traps->GoldenActive();  // the only trap of this board turns golden meanwhile
    s.Run(s.service->seconds + 0.1f);
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 1) << "a ticket for the ad watched in vain";
    EXPECT_EQ(s.AdEvents(), std::vector<std::string>{"rw_ad_tapped golden_ball"})
        << "not logged as completed";

    s.ads->GoldenBall();  // the popup says why and takes nothing
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_FALSE(s.popup->watchButton && s.popup->watchButton->interactable);
    s.popup->SkipIt();
    s.popup->ClickAds();
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 1);
    EXPECT_FALSE(s.service->IsShowing());
    s.popup->PopUpClose();

    NextDrawIs(AdsType::GoldenBall);  // the automatic offer of it is greyed out the same way
    s.Run(54.5f);
    ASSERT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.popup->openType, AdsType::GoldenBall);
    EXPECT_FALSE(s.popup->watchButton && s.popup->watchButton->interactable);
    s.popup->PopUpClose();
    EXPECT_TRUE(s.ads->OfferTimerArmed()) << "closing it re-arms the timer";
}

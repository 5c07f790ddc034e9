/*
 * Drives the boost popup, the row popup, the gem offer and the ticket counters through the calls a
 * player's taps would make, and checks what is shown, stored and paid. Each test builds its own
 * OfferScene, so wallet, tickets and unlocked counts start afresh. Ads and the offer timer move on
 * only when a test calls Run, while ticket payments take effect within the call. Where a result
 * has to last, the test reopens the settings store before reading it.
 */
#include <gtest/gtest.h>

#include "ads/OfferScene.hpp"
#include "ads/TicketNotification.hpp"
#include "board/XSelectViewController.hpp"
#include "foundation/Constants.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

using engine::RewardedResult;
using testing_support::LogCapture;
using testing_support::OfferScene;

namespace {
// States the gift as zero, so the ticket counts expected below do not rest on the tuning's
// default.
const nlohmann::json kNoGifts = {{"starting_tickets", 0}};

// Writes the stored count and nothing else. A visible TicketView keeps its old text until `ticket`
// is raised or the view is activated again.
void SetTickets(int n) { engine::SettingsStore::Shared().SetInt(Misc::Constants::SkipIt, n); }
}  // namespace

TEST(BoostPopUp, AKindWithoutAnEntryStaysHiddenAndTwoEntriesApplyInListOrder) {
    OfferScene s(kNoGifts);
    // OfferScene fills the list by kind number, 0 to 3, so index 3 is the entry to drop.
    s.popup->PopUps.erase(s.popup->PopUps.begin() + 3);  // no jackpot entry
    s.popup->PopUpOpen(AdsType::JackPot, true);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_TRUE(s.popup->isAuto);
    // The call sets isAuto although no entry matches, but openType does not become the requested
    // JackPot.
    EXPECT_EQ(s.popup->openType, AdsType::NoRiskZone);

    // XLine now has two entries, the scene's own and this one. The popup applies both, so the
    // later one decides title, description and icon.
    s.popup->PopUps.push_back({AdsType::XLine, &s.icons[0], "second", "second desc"});
    s.popup->PopUpOpen(AdsType::XLine, false);
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_FALSE(s.popup->isAuto);
    EXPECT_EQ(s.popup->title->text, "second");
    EXPECT_EQ(s.popup->desc->text, "second desc");
    EXPECT_EQ(s.popup->iconImage->sprite, &s.icons[0]);
    // The animation is triggered once per matching entry, hence "Multiple" twice for a single
    // opening.
    EXPECT_EQ(s.triggers, (std::vector<std::string>{"Multiple", "Multiple"}));
}

// An automatic offer the popup cannot show does not end the automatic offers: they come again.
// An automatic offer of a kind the popup has no entry for shows nothing, and the timer is idle
// after it like after any other offer.
TEST(BoostPopUp, AnAutomaticOfferWithoutAnEntryShowsNothingAndLeavesTheTimerIdle) {
    OfferScene s(nlohmann::json{{"game_ads_activation", true}});
    const auto entries = s.popup->PopUps;
    s.popup->PopUps.clear();
    // Long enough for the automatic offer to come due. The popup stays hidden either way, so
    // isAuto is what shows that the offer reached it.
    s.Run(54.1f);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_TRUE(s.popup->isAuto) << "isAuto takes the argument all the same";
    EXPECT_FALSE(s.ads->OfferTimerArmed());
    // With the entries back, an armed timer could bring up a visible offer in the next 120
    // seconds. The popup stays hidden because the timer was left idle.
    s.popup->PopUps = entries;
    s.Run(120);
    EXPECT_FALSE(s.popup->IsShown());
}

TEST(RowPopUp, ItClosesWithoutChoosingAndATicketUnlocksTheNextCountForGood) {
    OfferScene s(kNoGifts);
    // The unlock id is 3 at the start and button 3 is still locked, so pressing it opens the popup
    // instead of selecting that count.
    ASSERT_TRUE(s.countButtons[3]->Press());
    EXPECT_TRUE(s.rowPopup->gameObject().ActiveSelf());
    s.rowPopup->Close();
    EXPECT_FALSE(s.rowPopup->gameObject().ActiveSelf());
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 3);
    EXPECT_EQ(s.countButtons[0]->targetGraphic->sprite, &s.selectedLook)
        << "the selected count has its look back";

    s.countButtons[3]->Press();
    s.rowPopup->SkipIt();  // no ticket: nothing happens
    EXPECT_TRUE(s.rowPopup->gameObject().ActiveSelf());
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 3);

    // One ticket is exactly the price: the id goes from 3 to 4 and the stored count from 1 to 0.
    SetTickets(1);
    s.rowPopup->SkipIt();
    EXPECT_FALSE(s.rowPopup->gameObject().ActiveSelf());
    EXPECT_TRUE(s.ads->OfferTimerArmed());
    EXPECT_TRUE(s.AdEvents().empty()) << "a spent ticket logs no ad event";
    // Reads both values back through a reopened store, so an unlock or a spent ticket held only in
    // memory would fail here.
    s.data.ReopenStore();
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 0);
}

TEST(RowPopUp, WatchingHidesItAtOnceAndTheFinishedAdUnlocks) {
    OfferScene s(kNoGifts);
    s.countButtons[3]->Press();
    s.rowPopup->AdsClick();
    EXPECT_FALSE(s.rowPopup->gameObject().ActiveSelf());
    // The unlock comes with the end of the ad, not with the click. The extra 0.1 seconds carries
    // the run past the last frame of the ad.
    s.Run(s.service->seconds + 0.1f);
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_TRUE(s.countButtons[4]->Press()) << "13 is the next to unlock";
    EXPECT_TRUE(s.rowPopup->gameObject().ActiveSelf());
}

// From 10000 upwards the offer is 1.2 times the wallet: 10000 gives 12000 and 250000 gives 300000.
// Below that it is a flat 10000, so 0 and 9999 get the same. The cases sit on both sides of the
// limit.
TEST(GemOffer, TheOfferIsTenThousandBelowTenThousandElseAShareOfTheWallet) {
    struct Case {
        int wallet;
        const char* offer;
    } cases[] = {{0, "10000"}, {9999, "10000"}, {10000, "12000"}, {250000, "300000"}};
    for (const Case& c : cases) {
        OfferScene s(kNoGifts);
        s.wallet->money = BigInt(c.wallet);
        s.wallet->SaveMoney();
        s.gems->OpenAuto();
        EXPECT_EQ(s.gems->rewardedValue.ToString(), c.offer) << c.wallet;
    }
    // A new scene's untouched wallet gets 12,000, which is the share for a wallet of 10000. The
    // text groups the digits, unlike ToString.
    OfferScene s(kNoGifts);
    s.gems->OpenDefault();
    EXPECT_EQ(s.gems->gemText->text, "Gems Offered :12,000<sprite=0> ");
}

// Zero or less would offer nothing or take money; a text is no number. Each is refused once.
TEST(GemOffer, AMultiplierThatIsNotANumberAboveZeroIsRefusedWithOneLine) {
    for (const nlohmann::json& bad :
         {nlohmann::json(0), nlohmann::json(-1.5), nlohmann::json("lots")}) {
        // Must exist before the scene, so that a warning given while the scene starts is counted
        // too.
        LogCapture log;
        OfferScene s(nlohmann::json{{"gem_offered_multiplier", bad}, {"starting_tickets", 0}});
        s.wallet->money = BigInt(20000);
        s.wallet->SaveMoney();
        s.gems->OpenDefault();
        // A refused multiplier falls back to 1.2: 20000 becomes 24000.
        EXPECT_EQ(s.gems->rewardedValue, BigInt(24000)) << bad;
        const auto lines = std::count_if(log.entries.begin(), log.entries.end(), [](const auto& e) {
            return e.level == engine::LogLevel::Warning &&
                   e.text.find("gem_offered_multiplier") != std::string::npos;
        });
        EXPECT_EQ(lines, 1) << bad;
    }
}

// The empty wallet is offered 10000 when the popup opens. The 500 that arrives during the ad is
// added on its own, so the end is 500 + 10000 = 10500.
TEST(GemOffer, AFinishedAdPaysTheAmountShownInGoldEvenAfterTheWalletMoved) {
    OfferScene s(kNoGifts);
    s.wallet->money = BigInt(0);
    s.wallet->SaveMoney();
    s.gems->OpenAuto();
    s.gems->AdsClick();
    EXPECT_FALSE(s.gems->gameObject().ActiveSelf());
    s.wallet->AddMoney(BigInt(500), 1, false);  // a ball lands meanwhile
    LogCapture log;
    s.Run(s.service->seconds + 0.1f);
    EXPECT_EQ(s.wallet->GetMoney(), BigInt(10500));
    EXPECT_TRUE(log.Contains("Gems offered: paid 10000"));
    EXPECT_EQ(s.AdEvents(), (std::vector<std::string>{"rw_ad_tapped gems_offered",
                                                      "rw_ad_completed gems_offered"}));
    // The payout text flies in gold.
    bool gold = false;
    // Other money texts may be on the canvas, so one view with both the right amount and the right
    // colour is enough, and a later view cannot undo the match.
    for (auto* view :
         s.scene.FindObject("Canvas")->GetComponentsInChildren<MoneyAnimateView>(false))
        gold =
            gold || (view->text->text == "10,000" && view->text->color == s.spawner->GoldColor());
    EXPECT_TRUE(gold);
}

// Opens the same popup in both modes with one ticket in store. The automatic mode must leave popup
// and ticket alone, so that the default mode can still spend it.
TEST(GemOffer, ATicketPaysAtOnceInDefaultModeOnly) {
    OfferScene s(kNoGifts);
    SetTickets(1);
    s.gems->OpenAuto();
    s.gems->SkipIt();
    EXPECT_TRUE(s.gems->gameObject().ActiveSelf()) << "the automatic offer takes no ticket";
    // Holds for a missing button as well as for a disabled one; the null test has to come first.
    EXPECT_FALSE(s.gems->multiButton && s.gems->multiButton->interactable);
    s.gems->Close();

    s.gems->OpenDefault();
    EXPECT_EQ(s.gemTickets->ticketText->text, "1");
    // Read just before paying, so the check covers the ticket's payment alone: 1.2 times a wallet
    // of 10000.
    const BigInt before = s.wallet->GetMoney();
    s.gems->SkipIt();
    EXPECT_EQ(s.wallet->GetMoney(), before + BigInt(12000));
    EXPECT_FALSE(s.gems->gameObject().ActiveSelf());
    EXPECT_TRUE(s.ads->OfferTimerArmed());
    // The counter reads the store again when the popup is activated, so the spent ticket shows as
    // 0.
    s.gems->OpenDefault();
    EXPECT_EQ(s.gemTickets->ticketText->text, "0");
    s.data.ReopenStore();
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 0);
}

TEST(TicketView, ShowsTheStoredCountAndFollowsTheNotificationOnlyWhileActive) {
    OfferScene s(kNoGifts);
    // Both popups start inactive, and so do the counters inside them; they have to be active to
    // hear the notification.
    s.popup->gameObject().SetActive(true);
    s.gems->gameObject().SetActive(true);
    EXPECT_EQ(s.popupTickets->ticketText->text, "0");
    SetTickets(3);
    ticket.Raise();
    EXPECT_EQ(s.popupTickets->ticketText->text, "3");
    EXPECT_EQ(s.gemTickets->ticketText->text, "3");

    // A view subscribes when activated and has to unsubscribe when deactivated. If it did not,
    // three rounds would leave three subscribers too many.
    const int before = ticket.SubscriberCount();
    for (int i = 0; i < 3; ++i) {
        s.gems->gameObject().SetActive(false);
        s.gems->gameObject().SetActive(true);
    }
    EXPECT_EQ(ticket.SubscriberCount(), before);
    s.gems->gameObject().SetActive(false);
    SetTickets(1);
    ticket.Raise();
    EXPECT_EQ(s.gemTickets->ticketText->text, "3") << "an inactive view hears nothing";
    // Activation alone brings the text up to date, from 3 to 1, without another Raise.
    s.gems->gameObject().SetActive(true);
    EXPECT_EQ(s.gemTickets->ticketText->text, "1");
}

// A fresh folder holds 0 tickets and no key of a gift; a designer's gift is given once.
TEST(TicketView, ANewPlayerHoldsNoTicketUnlessTheDesignerGivesSomeOnce) {
    struct Case {
        nlohmann::json tuning;
        int tickets;
    } cases[] = {{nlohmann::json::object(), 0},
                 {{{"starting_tickets", 5}}, 5},
                 {{{"starting_tickets", -3}}, 0}};
    // A gift of zero or less counts as no gift: -3 leaves 0 tickets and, like the empty tuning,
    // writes neither key. A gift of 5 writes both.
    for (const Case& c : cases) {
        OfferScene s(c.tuning);
        EXPECT_EQ(Misc::Constants::GetSkipIt(), c.tickets) << c.tuning;
        s.Run(1);
        engine::SettingsStore::Shared().Save();
        s.data.ReopenStore();
        EXPECT_EQ(engine::SettingsStore::Shared().HasKey("StartingTickets"), c.tickets > 0)
            << c.tuning;
        EXPECT_EQ(engine::SettingsStore::Shared().HasKey("SkipIt"), c.tickets > 0) << c.tuning;
        // Takes the tickets away first, so that a second gift would show up as 5 instead of 0.
        SetTickets(0);
        engine::SettingsStore::Shared().Save();
        s.data.ReopenStore();
        OfferScene again(c.tuning);  // the next start gives none
        EXPECT_EQ(Misc::Constants::GetSkipIt(), 0) << c.tuning;
    }
}

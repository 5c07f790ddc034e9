// The main screen's arcade helpers, headless: value colours, the bet buttons' looks, play
// stats, AUTO and hold-to-drop, big-win tiers, pin flashes and ticks, reduced motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "presentation/PlayStats.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/BetButtonLooks.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/HoldToDrop.hpp"
#include "presentation/MotionSetting.hpp"
#include "presentation/PinFlashController.hpp"
#include "presentation/SlotHeat.hpp"
#include "presentation/SoundManager.hpp"
#include "support/MiniGame.hpp"
#include "support/TempDataDir.hpp"

namespace {

using engine::Color;

// Returns the largest difference over red, green and blue, so one tolerance bounds all three
// channels at once. Alpha is not compared.
float Gap(const Color& a, const Color& b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

}  // namespace

TEST(SlotHeat, ColoursFollowTheMultiplierOnALogScaleAndStayWithinTheRamp) {
    const SlotHeat::Ramp ramp = {
        {0.5f, {0, 0, 1, 1}}, {1, {0, 1, 0, 1}}, {10, {1, 0, 0, 1}}, {100, {1, 0, 1, 1}}};
    struct Case {
        float multiplier;
        Color expected;
    } cases[] = {
        {0.1f, {0, 0, 1, 1}},  // below the first stop: its colour
        {0.5f, {0, 0, 1, 1}},
        {1, {0, 1, 0, 1}},
        {std::sqrt(10.0f), {0.5f, 0.5f, 0, 1}},  // half way on the log scale
        {10, {1, 0, 0, 1}},
        {5000, {1, 0, 1, 1}},  // above the last stop
    };
    // The blend runs on the logarithm: sqrt(10) is about 3.16 and its log10 is 0.5, so it lies
    // midway between the stops at 1 and 10, and green and red mix to (0.5, 0.5, 0). A linear blend
    // would put it only 0.24 of the way and miss the tolerance.
    for (const Case& c : cases)
        EXPECT_LT(Gap(SlotHeat::HeatColor(c.multiplier, ramp), c.expected), 0.01f) << c.multiplier;
    // 1.5x, 3x and 10x read apart: each is clearly another colour.
    EXPECT_GT(Gap(SlotHeat::HeatColor(1.5f, ramp), SlotHeat::HeatColor(3, ramp)), 0.2f);
    // On this ramp 1.5 lies about 0.18 of the way from the stop at 1 to the stop at 10, and 3
    // about 0.48. The pair above therefore differs by about 0.30 and this pair by about 0.52.
    EXPECT_GT(Gap(SlotHeat::HeatColor(3, ramp), SlotHeat::HeatColor(10, ramp)), 0.2f);
    EXPECT_EQ(SlotHeat::HeatColor(std::nanf(""), ramp).b, 1.0f);  // a broken value: the first stop
    EXPECT_EQ(SlotHeat::HeatColor(3, {}).r, 1.0f);                // no ramp: white
}

// The heat repaints the row every frame; the slots the no-risk zone lifted to 1 keep the zone's
// own colour instead of looking like any 1x slot, and lose it when the zone ends.
TEST(SlotHeat, TheNoRiskZonesLiftedSlotsShowTheNoRiskColour) {
    testing_support::MiniGame game;
    auto& heat = game.scene.CreateObject("Heat").AddComponent<SlotHeat>();
    heat.row = game.row;
    heat.ramp = {{0.2f, {0, 0, 1, 1}}, {1, {1, 1, 1, 1}}, {10, {1, 0, 0, 1}}};
    game.row->noRiskColor = {0.45f, 0.95f, 0.65f, 1};
    // Taken before the zone starts, so the expectations below come from the unlifted multipliers.
    const XButtonController::Values truth = game.row->lowValues9;
    // Without a slot below 1 the zone would have nothing to lift, and the no-risk colour would go
    // unchecked.
    ASSERT_TRUE(std::any_of(truth.begin(), truth.end(), [](float v) { return v < 1; }));
    game.row->NoRiskZone();
    game.scene.RunFrames(2);
    for (int i = 0; i < 9; ++i) {
        const XButton& slot = *game.row->xButtons[i];
        EXPECT_EQ(slot.xValue, std::max(truth[i], 1.0f)) << i;
        // A lifted slot is told by its earlier multiplier, not by its present value of 1: a slot
        // that was 1 all along keeps its heat colour. For example 0.2 is shown as 1 in
        // noRiskColor, while 5 stays 5 in its heat colour.
        const Color expected =
            truth[i] < 1 ? game.row->noRiskColor : SlotHeat::HeatColor(slot.xValue, heat.ramp);
        EXPECT_LT(Gap(slot.renderer->color, expected), 0.001f) << i;
    }
    game.row->NoRiskFinish();
    // The row is repainted once a frame, so a frame has to pass before the heat colours can be
    // back.
    game.scene.RunFrames(1);
    for (int i = 0; i < 9; ++i)
        EXPECT_LT(
            Gap(game.row->xButtons[i]->renderer->color, SlotHeat::HeatColor(truth[i], heat.ramp)),
            0.001f)
            << i;
}

TEST(BetButtonLooks, HalvingAndDoublingAreShownUsableOnlyWhereTheyChangeTheBet) {
    struct Case {
        int bet, balance;
        bool halves, doubles;
    } cases[] = {
        {50, 10000, false, true},  // the smallest bet
        {75, 10000, true, true},   // 37 is raised to 50: still a change
        {400, 400, true, false},   // the whole balance
        {400, 500, true, true},    // doubling stops at the balance, still a change
        {30, 30, false, false},    // a wallet under the smallest bet
        {0, 0, false, false},      // an empty wallet
    };
    // An unchanged result counts as unusable. With 30/30, halving gives 15, which is raised to 50
    // and then held to the balance of 30, the same bet again; doubling gives 60 and is held to 30
    // as well.
    for (const Case& c : cases) {
        EXPECT_EQ(BetButtonLooks::HalvingChanges(c.bet, c.balance), c.halves)
            << c.bet << "/" << c.balance;
        EXPECT_EQ(BetButtonLooks::DoublingChanges(c.bet, c.balance), c.doubles)
            << c.bet << "/" << c.balance;
    }
}

TEST(BetButtonLooks, EachFrameShowsWhatThePressesWouldDoWithTheBetAndBalanceOfThatFrame) {
    engine::Scene scene;
    auto button = [&](const char* name) {
        auto& object = scene.CreateObject(name);
        auto& b = object.AddComponent<engine::Button>();
        b.targetGraphic = &object.AddComponent<engine::Image>();
        return &b;
    };
    // The checks compare sprite addresses, so these two objects must stay alive and distinct. The
    // names play no part in the comparison.
    engine::Sprite usable, idle;
    usable.name = "usable";
    idle.name = "idle";
    BigInt bet = 100, balance = 10000;
    auto& looks = scene.CreateObject("Looks").AddComponent<BetButtonLooks>();
    looks.halve = button("Halve");
    looks.doubler = button("Double");
    looks.usable = &usable;
    looks.idle = &idle;
    // Both callbacks read the locals by reference, so the loop changes what the component sees by
    // assigning to them, without wiring it again.
    looks.bet = [&] { return bet; };
    looks.balance = [&] { return balance; };
    // Some steps leave the bet above the balance, as after a loss. With 200/150, halving gives 100
    // and doubling stops at 150, both different from 200. With 60/30 both presses end at 30, again
    // a change, so both buttons look usable.
    struct Step {
        int bet, balance;
        bool halves, doubles;
    } steps[] = {
        {100, 10000, true, true}, {100, 100, true, false}, {100, 150, true, true},
        {50, 150, false, true},   {200, 150, true, true},  {200, 30, true, true},
        {30, 30, false, false},   {60, 30, true, true},    {60, 100000, true, true},
    };
    for (const Step& s : steps) {
        bet = s.bet;
        balance = s.balance;
        // The looks are refreshed by the frame, not by the assignments above. The same component
        // goes through all steps, so a look left over from the previous step would show here.
        scene.RunFrames(1);
        EXPECT_EQ(looks.halve->targetGraphic->sprite, s.halves ? &usable : &idle)
            << s.bet << "/" << s.balance;
        EXPECT_EQ(looks.doubler->targetGraphic->sprite, s.doubles ? &usable : &idle)
            << s.bet << "/" << s.balance;
    }
}

TEST(PlayStats, CountsDropsStakesPaymentsTheBiggestWinAndTheLastMultipliers) {
    // The argument is how many recent multipliers are kept. Four balls land below, so the oldest,
    // 0.2, has to fall out of the list.
    PlayStats stats(3);
    EXPECT_EQ(stats.Profit(), BigInt(0));
    for (int i = 0; i < 4; ++i) stats.Dropped(100);
    stats.Landed(20, 0.2f);
    stats.Landed(2600, 26);
    stats.Landed(50, 0.5f);
    stats.Landed(100, 1);
    EXPECT_EQ(stats.Drops(), 4);
    EXPECT_EQ(stats.Staked(), BigInt(400));
    EXPECT_EQ(stats.Paid(), BigInt(2770));
    EXPECT_EQ(stats.Biggest(), BigInt(2600));
    // Paid is 20 + 2600 + 50 + 100 = 2770 and staked is 4 x 100 = 400, which leaves 2370.
    EXPECT_EQ(stats.Profit(), BigInt(2370));
    EXPECT_EQ(stats.Recent(), (std::deque<float>{1, 0.5f, 26}));  // newest first, three kept
    PlayStats behind;
    behind.Dropped(100);
    behind.Landed(20, 0.2f);
    // Profit is signed: 20 paid on a stake of 100 gives -80 and is not held at zero.
    EXPECT_EQ(behind.Profit(), BigInt(-80));
}

TEST(AutoDropToggle,
     DropsAtItsRateThroughTheDropButtonWaitsUnderPopupsAndStopsWhenTheWalletIsEmpty) {
    testing_support::TempDataDir data;
    engine::Scene scene;
    auto& dropObject = scene.CreateObject("Drop");
    auto& drop = dropObject.AddComponent<engine::Button>();
    int money = 3, drops = 0;
    // The listener doubles as the wallet: each press that gets through costs one of the three
    // coins, so money and drops move together.
    drop.AddListener([&] { ++drops, --money; });
    auto& toggle = scene.CreateObject("Auto").AddComponent<AutoDropToggle>();
    toggle.drop = &drop;
    toggle.interval = 0.5f;
    bool popup = false;
    toggle.canPay = [&] { return money > 0; };
    toggle.blocked = [&] { return popup; };
    scene.RunFrames(1);

    toggle.SetOn(true);
    scene.RunFrames(1);
    EXPECT_EQ(drops, 1) << "the first drop comes at once";
    scene.RunFor(0.45f);
    EXPECT_EQ(drops, 1);
    popup = true;
    // One second would hold two intervals of 0.5 s, so a timer that ran on under the popup would
    // drop as soon as it closed.
    scene.RunFor(1.0f);
    EXPECT_EQ(drops, 1) << "no drops under a popup";
    popup = false;
    // The 0.45 s waited before the popup plus this 0.1 s pass the 0.5 s interval, which gives the
    // second drop.
    scene.RunFor(0.1f);
    EXPECT_EQ(drops, 2) << "the wait goes on where it stopped";
    drop.interactable = false;  // the drop button's own rules still decide
    scene.RunFor(0.6f);
    EXPECT_EQ(drops, 2);
    drop.interactable = true;
    // Two seconds have room for several drops, but one coin is left. The third drop takes it,
    // canPay turns false and the toggle switches itself off.
    scene.RunFor(2.0f);
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(money, 0);
    EXPECT_FALSE(toggle.IsOn())
        << "an empty wallet ends AUTO instead of pressing into the coin offer";
    toggle.SetOn(true);
    EXPECT_FALSE(toggle.IsOn()) << "AUTO does not start with nothing to bet";
}

TEST(HoldToDrop, RepeatsOnlyAfterTheDelayAndOnlyWhileHeld) {
    engine::Scene scene;
    auto& drop = scene.CreateObject("Drop").AddComponent<engine::Button>();
    int drops = 0;
    drop.AddListener([&] { ++drops; });
    auto& hold = scene.CreateObject("Hold").AddComponent<HoldToDrop>();
    hold.drop = &drop;
    hold.delay = 0.4f;
    hold.interval = 0.2f;
    bool held = false;
    hold.held = [&] { return held; };
    scene.RunFor(1.0f);
    EXPECT_EQ(drops, 0);
    held = true;
    // Shorter than the 0.4 s delay, so nothing is pressed yet. The component does not supply the
    // first press of a hold; it only adds the repeats.
    scene.RunFor(0.35f);
    EXPECT_EQ(drops, 0) << "a tap is one press, not a run";
    scene.RunFor(1.05f);  // 1.0 s past the delay: five repeats
    // In total 0.35 + 1.05 = 1.4 s are held, of which 1.0 s lies past the delay, and 1.0 / 0.2 =
    // 5. The tolerance of one covers a repeat that falls on either side of a frame boundary.
    EXPECT_NEAR(drops, 5, 1);
    held = false;
    // The exact count may vary by one, so the release is checked against the count reached here.
    const int atRelease = drops;
    scene.RunFor(1.0f);
    EXPECT_EQ(drops, atRelease);
}

TEST(BigWinView, TiersFollowTheStakeMultipleAndABiggerWinReplacesTheBanner) {
    testing_support::TempDataDir data;
    engine::Scene scene;
    auto& view = scene.CreateObject("BigWin").AddComponent<BigWinView>();
    auto& banner = scene.CreateObject("Banner");
    auto& title = banner.AddComponent<engine::Text>();
    view.banner = &banner;
    view.title = &title;
    // Listed from the lowest threshold up. A threshold belongs to its own tier, so 10 is already
    // tier 0 while 9.99 has none, and TierOf answers with the index in this list or -1.
    view.tiers = {{10, "BIG WIN", {}}, {100, "HUGE WIN", {}}, {1000, "EPIC WIN", {}}};
    view.showTime = 2;
    banner.SetActive(false);
    auto& slotObject = scene.CreateObject("Slot");
    auto& slot = slotObject.AddComponent<XButton>();
    scene.RunFrames(1);

    struct Case {
        float multiple;
        int tier;
    } cases[] = {{0.2f, -1}, {9.99f, -1}, {10, 0}, {99, 0}, {100, 1}, {1000, 2}, {5000, 2}};
    for (const Case& c : cases) EXPECT_EQ(view.TierOf(c.multiple), c.tier) << c.multiple;

    view.Landed(slot, 50, 250, 5, false);
    EXPECT_FALSE(banner.ActiveSelf()) << "5x is no big win";
    // The payment is measured against the single bet: 1250 / 50 = 25 reaches the first tier,
    // whereas the ball's own multiplier of 5 would not.
    view.Landed(slot, 250, 1250, 5, true);  // a golden ball: 5x of five stakes is 25x of the bet
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_EQ(title.text, "BIG WIN");
    // No frame runs between these landings, so the first banner is still up and Landed itself must
    // change the title. 6500 / 50 = 130 reaches the second tier.
    view.Landed(slot, 50, 6500, 130, false);
    EXPECT_EQ(title.text, "HUGE WIN");
    view.Landed(slot, 50, 1300, 26, false);
    EXPECT_EQ(title.text, "HUGE WIN") << "a smaller win leaves the bigger banner";
    scene.RunFor(2.1f);
    EXPECT_FALSE(banner.ActiveSelf());
}

TEST(PinFlashes, AHitPinLightsAndFadesBackAndReducedMotionKeepsItStill) {
    testing_support::TempDataDir data;
    engine::Scene scene;
    auto& flashes = scene.CreateObject("Flashes").AddComponent<PinFlashController>();
    flashes.flashColor = {1, 1, 0, 1};
    flashes.flashTime = 0.2f;
    auto& pin = scene.CreateObject("Pin").AddComponent<engine::SpriteRenderer>();
    // Blue is 0.5 at rest and 0 in the flash colour, so this one channel is enough to follow the
    // fade.
    const Color rest{0.5f, 0.5f, 0.5f, 1};
    pin.color = rest;
    scene.RunFrames(1);
    flashes.Flash(pin, rest);
    // The resting colour comes from the caller, since the pin is already lit at this second hit
    // and its current colour is not the one to fade back to.
    flashes.Flash(pin, rest);  // hit twice: one flash, restarted
    EXPECT_EQ(flashes.Lit(), 1u);
    EXPECT_EQ(pin.color.b, 0.0f);
    // Half of the 0.2 s fade has passed; a straight blend would give a blue of 0.25. The bounds
    // below are wide enough for frame rounding.
    scene.RunFor(0.1f);
    EXPECT_GT(pin.color.b, 0.1f);
    EXPECT_LT(pin.color.b, 0.45f);
    scene.RunFor(0.2f);
    EXPECT_EQ(pin.color.b, rest.b);
    EXPECT_EQ(flashes.Lit(), 0u);

    Presentation::MotionSetting::SetReduced(true);
    flashes.Flash(pin, rest);
    EXPECT_EQ(pin.color.b, rest.b);
    // The setting is static and not part of the scene, so it is switched back before the test
    // ends.
    Presentation::MotionSetting::SetReduced(false);
    EXPECT_FALSE(Presentation::MotionSetting::Reduced());
}

TEST(ReducedMotion, EveryChangeOfTheStoreIsSeenAtTheNextAsk) {
    // The choice is asked at every pin hit: each change of the store shows at the next ask.
    testing_support::TempDataDir data;
    using Presentation::MotionSetting;
    // Looked up anew for each change, because the later cases reopen the store or open another
    // one.
    auto store = []() -> engine::SettingsStore& { return engine::SettingsStore::Shared(); };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool reduced;
    };
    // The cases run in order on what the previous one left behind, so the order matters: the
    // expected answer mostly flips from one to the next, and an answer kept too long would fail.
    const std::vector<Case> cases = {
        {"the settings screen's switch on", [] { MotionSetting::SetReduced(true); }, true},
        {"written to the store", [&] { store().SetInt(MotionSetting::Key, 0); }, false},
        {"written again", [&] { store().SetInt(MotionSetting::Key, 1); }, true},
        {"removed (the default)", [&] { store().Remove(MotionSetting::Key); }, false},
        {"not a number (kept aside, the default)",
         [&] {
             // The previous case ended with the default, false. Turning the setting on and asking
             // first makes the false expected afterwards a real change.
             store().SetInt(MotionSetting::Key, 1);
             ASSERT_TRUE(MotionSetting::Reduced());
             store().SetString(MotionSetting::Key, "yes");
         },
         false},
        {"saved on, then the game restarted",
         [&] {
             MotionSetting::SetReduced(true);
             data.ReopenStore();
         },
         true},
        {"another store, with nothing stored",
         [&] { engine::SettingsStore::OpenAt(data.path / "other.db"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(MotionSetting::Reduced(), c.reduced);
        EXPECT_EQ(MotionSetting::Reduced(), c.reduced);  // the kept answer
    }
}

TEST(SoundManager, PinTicksAreCappedPerFrameAndFollowTheSoundSwitch) {
    testing_support::TempDataDir data;
    // The mixer, source, clip and sound data are declared before the scene, so they outlive the
    // component that points to them.
    engine::AudioMixer mixer;
    engine::AudioSource ticks(mixer);
    engine::AudioClip clip("tick", std::vector<float>(480, 0.1f));
    Manager::SoundData sounds;
    sounds.pinTick.soundClip = &clip;
    engine::Scene scene;
    auto& sound = scene.CreateObject("Sound").AddComponent<Manager::SoundManager>();
    sound.soundData = &sounds;
    sound.tickSource = &ticks;
    sound.ticksPerFrame = 3;
    scene.RunFrames(1);
    // All 20 calls fall in one frame; three are counted and the other 17 are dropped.
    for (int i = 0; i < 20; ++i) sound.PinTick(1.0f + i * 0.01f);
    EXPECT_EQ(sound.TicksThisFrame(), 3);
    scene.RunFrames(1);
    sound.PinTick(1.0f);
    EXPECT_EQ(sound.TicksThisFrame(), 1) << "a new frame has its own ticks";
    engine::SettingsStore::Shared().SetInt("sound", 1);
    // This frame clears the count of 1 left by the last tick, so the 0 below shows that the new
    // tick was refused. A stored 1 means the sound is off.
    scene.RunFrames(1);
    sound.PinTick(1.0f);
    EXPECT_EQ(sound.TicksThisFrame(), 0) << "the sound switch silences ticks";
}

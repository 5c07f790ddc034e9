// A gamepad and a touch screen play the real game scene, headless: the pad's events (injected
// as SDL gives them, and from SDL's virtual joystick plugged in while the game runs) and
// finger events as the window feeds them.

#include <algorithm>

#include <SDL.h>
#include <gtest/gtest.h>

#include "ads/AdsPopUp.hpp"
#include "core/Spawner.hpp"
#include "economy/ShopManager.hpp"
#include "game/PadBindings.hpp"
#include "platform/kit/HeadlessAdService.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FocusRing.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "platform/window/GamepadInput.hpp"
#include "platform/window/InputRouter.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/HoldToDrop.hpp"
#include "presentation/InputHints.hpp"
#include "presentation/SettingsView.hpp"
#include "support/BuiltGame.hpp"

namespace {

using engine::PadButton;

struct PadAndTouch : ::testing::Test, testing_support::BuiltGame {
    engine::GamepadInput pad;
    engine::InputRouter router;
    engine::CanvasView window = engine::CanvasView::Fit(540, 960);

    void SetUp() override {
        engine::RemoteTuning::SetValuesForTest({{"house_ad_seconds", 1.0}});
        engine::AdService::Use(std::make_unique<engine::HeadlessAdService>());
        Build();
        // Holding the mouse or a finger on DROP keeps dropping, as the window binds it.
        game.holdToDrop->held = [this] {
            return !engine::ModalLayer::Top() && router.HeldButton() == game.dropButton;
        };
        game::BindGamepad(pad, game, &router);
    }
    void TearDown() override { engine::RemoteTuning::Clear(); }

    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        EXPECT_TRUE(pad.Handle(e));
    }
    void Tap(Uint8 button) {
        Button(button, true);
        Button(button, false);
    }
    void Finger(const engine::Button& target, bool down) {
        const engine::Vec3 at = target.gameObject().Position();
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.x = at.x / 1080.0f;
        e.tfinger.y = (1920.0f - at.y) / 1920.0f;
        EXPECT_TRUE(router.Handle(e, scene, window));
    }
    /// D-pad presses from the focus until it rests on `target` (at most `limit`).
    bool FocusBy(Uint8 direction, const engine::Button* target, int limit = 12) {
        for (int i = 0; i < limit && game.focusRing->Focused() != target; ++i) Tap(direction);
        return game.focusRing->Focused() == target;
    }
};

}  // namespace

TEST_F(PadAndTouch, PadButtonsDropSwitchAutoSetTheBetAndShowTheirHints) {
    EXPECT_FALSE(game.focusRing->Shown());
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game.spawner->BallsInPlay(), 1) << "A drops where the focus rests";
    EXPECT_TRUE(game.focusRing->Shown());
    EXPECT_TRUE(game.inputHints->Pad());
    EXPECT_FALSE(game.inputHints->hints.empty());
    for (const auto& hint : game.inputHints->hints) EXPECT_EQ(hint.text->text, hint.pad);

    scene.RunFrames(400);  // the ball lands: the bet buttons unlock
    Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(game.shop->selectedAmount, BigInt(100));
    Tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(game.shop->selectedAmount, BigInt(50));
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(game.autoDrop->IsOn());
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(game.autoDrop->IsOn());

    // Holding A keeps dropping until it is let go.
    scene.RunFrames(400);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    scene.RunFrames(60);
    const int held = game.spawner->BallsInPlay();
    EXPECT_GE(held, 3);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    scene.RunFrames(30);
    EXPECT_LE(game.spawner->BallsInPlay(), held) << "no drop after A is up";

    // A key brings the keyboard's hints back and hides the ring.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_b;
    router.Handle(key, scene, window);
    EXPECT_FALSE(game.inputHints->Pad());
    EXPECT_FALSE(game.focusRing->Shown());
    for (const auto& hint : game.inputHints->hints) EXPECT_EQ(hint.text->text, hint.keys);
}

// The d-pad takes the focus to a boost, A opens its offer, the focus moves across the popup's
// buttons, and A on WATCH AD plays the ad; B closes a popup, Start opens the settings.
TEST_F(PadAndTouch, TheDpadAndATakeAnOfferAndBAndStartOpenAndCloseScreens) {
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_TRUE(FocusBy(SDL_CONTROLLER_BUTTON_DPAD_UP, game.boostButtons[2]) ||
                FocusBy(SDL_CONTROLLER_BUTTON_DPAD_LEFT, game.boostButtons[2]) ||
                FocusBy(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, game.boostButtons[2]) ||
                FocusBy(SDL_CONTROLLER_BUTTON_DPAD_DOWN, game.boostButtons[2]))
        << "the d-pad reaches the multiplier-lines boost";
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(game.boostPopup->gameObject().ActiveInHierarchy());
    const auto buttons = engine::ScreenOwner::TopButtons();
    ASSERT_GE(buttons.size(), 2u);
    engine::Button* watch = nullptr;
    engine::Button* close = nullptr;
    for (engine::Button* b : buttons) {
        if (b->gameObject().name == "Watch") watch = b;
        if (b->gameObject().name == "Close") close = b;
    }
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(game.focusRing->Focused(), watch) << "the focus starts on the offer's main action";
    auto reach = [&](const engine::Button* target) {
        bool reached = false;
        for (Uint8 d : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
            if (!reached) reached = FocusBy(d, target, 4);
        return reached;
    };
    ASSERT_TRUE(reach(close)) << "the focus moves across the popup's buttons";
    ASSERT_TRUE(reach(watch));
    EXPECT_EQ(game.spawner->BallsInPlay(), 0);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game.boostPopup->gameObject().ActiveInHierarchy());
    EXPECT_EQ(game.spawner->BallsInPlay(), 0) << "A under a popup drops nothing";
    scene.RunFrames(90);  // the house ad runs out and grants the lines
    EXPECT_FALSE(game.boostButtons[2]->interactable) << "the lines' countdown runs";
    EXPECT_EQ(game.focusRing->Focused(), game.dropButton) << "the focus is home again";

    Tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_NE(engine::ScreenOwner::Top(), nullptr);
    EXPECT_EQ(&engine::ScreenOwner::Top()->gameObject(), &game.settings->gameObject());
    Tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(game.autoDrop->IsOn()) << "the main screen's buttons wait under a screen";
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(engine::ScreenOwner::Top(), nullptr);
}

TEST_F(PadAndTouch, ATapIsAClickAndAFingerHeldOnDropKeepsDropping) {
    Finger(*game.dropButton, true);
    Finger(*game.dropButton, false);
    EXPECT_EQ(game.spawner->BallsInPlay(), 1);
    scene.RunFrames(20);
    EXPECT_EQ(game.spawner->BallsInPlay(), 1) << "a tap drops once";
    Finger(*game.dropButton, true);
    scene.RunFrames(60);
    const int held = game.spawner->BallsInPlay();
    EXPECT_GE(held, 3);
    Finger(*game.dropButton, false);
    scene.RunFrames(30);
    EXPECT_LE(game.spawner->BallsInPlay(), held + 1);  // the lift presses DROP once more
    // A finger's mouse copy presses nothing a second time.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONUP;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    const int before = game.spawner->BallsInPlay();
    router.Handle(copy, scene, window);
    EXPECT_EQ(game.spawner->BallsInPlay(), before);
}

// A pad plugged in while the game runs is opened, its buttons arrive, and unplugging it
// forgets it.
TEST(GamepadHotPlug, AVirtualPadPluggedInDropsAndIsForgottenWhenUnplugged) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    engine::GamepadInput pad;
    int presses = 0;
    pad.Bind(PadButton::A, [&] { ++presses; });
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    auto pump = [&pad] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pad.Handle(e);
    };
    pump();
    EXPECT_EQ(pad.Connected(), 1);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(pad.Held(PadButton::A));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_FALSE(pad.Held(PadButton::A));
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(pad.Connected(), 0);
    pad.CloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(FocusRing, TheNearestButtonThatWayWinsAndOneOffToTheSideCountsFarther) {
    using Rect = engine::RectTransform::Rect;
    // A row of three and one above the middle, a little to the right.
    const std::vector<Rect> rects = {
        {0, 0, 100, 100}, {200, 0, 100, 100}, {400, 0, 100, 100}, {240, 300, 100, 100}};
    struct Case {
        int from;
        engine::Vec2 direction;
        int expected;
    } cases[] = {
        {0, {1, 0}, 1}, {1, {1, 0}, 2}, {2, {1, 0}, -1}, {1, {-1, 0}, 0},
        {0, {0, 1}, 3}, {2, {0, 1}, 3}, {3, {0, -1}, 1}, {1, {0, -1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FocusRing::Nearest(rects, c.from, c.direction), c.expected)
            << "from " << c.from << " towards (" << c.direction.x << ", " << c.direction.y << ")";
}

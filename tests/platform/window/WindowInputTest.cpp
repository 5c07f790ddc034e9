/*
 * Follows a pointer or key event from the window to the button or handler it sets off. CanvasView
 * turns a window point into a canvas point, or into nothing over a letterbox bar; ButtonHitTest
 * finds the button at a canvas point; InputRouter joins the two and remembers where a press began
 * until its release. The button tests share one scene and count presses through listeners, so each
 * count covers everything sent earlier in that test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/Scene.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "platform/window/InputRouter.hpp"

using namespace engine;

namespace {

// Window y grows downwards and canvas y upwards, so window (0, 0) is canvas (0, 1920). An empty
// canvas value means that the point lies in a bar.
struct LetterboxCase {
    int width, height;
    Vec2 window;
    std::optional<Vec2> canvas;
};

class WindowLetterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(WindowLetterbox, MapsWindowPointsToTheCanvasAndIgnoresTheBars) {
    const auto& c = GetParam();
    const auto got = CanvasView::Fit(c.width, c.height).ToCanvas(c.window);
    // This has to stop the test on a mismatch, because c.canvas is dereferenced below whenever got
    // holds a value.
    ASSERT_EQ(got.has_value(), c.canvas.has_value());
    if (got) {
        EXPECT_NEAR(got->x, c.canvas->x, 0.01f);
        EXPECT_NEAR(got->y, c.canvas->y, 0.01f);
    }
}

// The scale is the smaller of width / 1080 and height / 1920. For 1000 x 1000 it is 0.5208, the
// canvas ends at x 781.25 and 790 is in the bar. For 540 x 1200 it is 0.5, which leaves bars of
// 120 pixels, so y 100 and y 1100 both miss.
INSTANTIATE_TEST_SUITE_P(Cases, WindowLetterbox,
                         testing::Values(
                             // The default window is exactly half the canvas.
                             LetterboxCase{540, 960, {0, 0}, Vec2{0, 1920}},
                             LetterboxCase{540, 960, {270, 480}, Vec2{540, 960}},
                             // A square window: bars left and right of a 562.5 pixel wide canvas.
                             LetterboxCase{1000, 1000, {100, 500}, std::nullopt},
                             LetterboxCase{1000, 1000, {218.75f, 1000 - 0.5208333f}, Vec2{0, 1}},
                             LetterboxCase{1000, 1000, {500, 500}, Vec2{540, 960}},
                             LetterboxCase{1000, 1000, {790, 10}, std::nullopt},
                             // A tall window: bars above and below.
                             LetterboxCase{540, 1200, {270, 100}, std::nullopt},
                             LetterboxCase{540, 1200, {270, 1100}, std::nullopt},
                             LetterboxCase{540, 1200, {270, 600}, Vec2{540, 960}}));

TEST(WindowLetterbox, CanvasPointsRoundTripThroughTheOutput) {
    const CanvasView view = CanvasView::Fit(777, 999);
    // The outer points stay one unit inside the canvas corners, so rounding cannot carry them into
    // a bar, where ToCanvas gives nothing.
    for (Vec2 p : {Vec2{1, 1}, Vec2{540, 960}, Vec2{1079, 1919}}) {
        const auto back = view.ToCanvas(view.ToOutput(p));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, p.x, 1e-3f);
        EXPECT_NEAR(back->y, p.y, 1e-3f);
    }
}

/// Two overlapping buttons on a canvas, the second drawn above the first.
class WindowButtons : public testing::Test {
protected:
    WindowButtons() {
        canvas.AddComponent<Canvas>();
        // Lower spans 300 to 700 on both axes and Upper 400 to 800. So 550 is on both, 320 on
        // Lower alone, 780 on Upper alone and 100 on neither. Both have sorting order 0, which
        // leaves creation order to decide the overlap.
        lower = &MakeButton("Lower", {500, 500}, {400, 400}, 0, lowerPresses);
        upper = &MakeButton("Upper", {600, 600}, {400, 400}, 0, upperPresses);
    }
    Button& MakeButton(const char* name, Vec2 centre, Vec2 size, int order, int& presses) {
        GameObject& o = scene.CreateObject(name, &canvas);
        o.localPosition = {centre.x, centre.y, 0};
        o.AddComponent<RectTransform>().size = size;
        Image& image = o.AddComponent<Image>();
        image.sortingOrder = order;
        Button& button = o.AddComponent<Button>();
        button.targetGraphic = &image;
        // The counter is captured by reference and must still exist whenever the button is
        // pressed.
        button.AddListener([&presses] { ++presses; });
        return button;
    }
    Button* At(float x, float y) { return ButtonHitTest::TopmostAt(scene, {x, y}); }

    // The scene has to be declared before canvas, whose initialiser creates an object in it; both
    // are ready before the constructor body runs.
    Scene scene;
    GameObject& canvas = scene.CreateObject("Canvas");
    int lowerPresses = 0, upperPresses = 0;
    Button* lower = nullptr;
    Button* upper = nullptr;
};

TEST_F(WindowButtons, TopmostInteractableActiveButtonTakesThePoint) {
    EXPECT_EQ(At(550, 550), upper) << "overlap goes to the one drawn last";
    EXPECT_EQ(At(320, 320), lower);
    EXPECT_EQ(At(780, 780), upper);
    EXPECT_EQ(At(100, 100), nullptr);

    upper->targetGraphic->sortingOrder = -1;  // now drawn first, under the other
    EXPECT_EQ(At(550, 550), lower);
    upper->targetGraphic->sortingOrder = 0;

    // A button that is not interactable does not block the point either: 550 falls through to
    // Lower, and 780 finds nothing.
    upper->interactable = false;
    EXPECT_EQ(At(550, 550), lower);
    EXPECT_EQ(At(780, 780), nullptr);
    upper->interactable = true;

    upper->gameObject().SetActive(false);
    EXPECT_EQ(At(550, 550), lower);
    upper->gameObject().SetActive(true);

    // Both buttons are still active themselves here; hiding their parent is enough to take them
    // out.
    canvas.SetActive(false);
    EXPECT_EQ(At(550, 550), nullptr);
}

TEST_F(WindowButtons, PanelsThatCatchPressesShieldButtonsBelowThem) {
    GameObject& popup = scene.CreateObject("Popup", &canvas);
    popup.localPosition = {540, 960, 0};
    popup.AddComponent<RectTransform>().size = {1080, 1920};
    // The panel covers the whole canvas and has no Button, so a point it catches yields null
    // instead of the button beneath.
    popup.AddComponent<Image>().raycastTarget = true;
    EXPECT_EQ(At(550, 550), nullptr);
    int closes = 0;
    // Created after the panel with the same parent, so it lies above the panel and can still be
    // hit.
    Button& close = MakeButton("Close", {540, 960}, {200, 200}, 0, closes);
    EXPECT_EQ(At(540, 960), &close);
    popup.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(At(550, 550), upper);
}

TEST_F(WindowButtons, PressCountsOnlyWhenReleasedOverTheSameButton) {
    InputRouter input;
    input.PointerDown(scene, {320, 320});
    EXPECT_EQ(input.PointerUp(scene, {330, 330}), lower);
    input.PointerDown(scene, {320, 320});
    EXPECT_EQ(input.PointerUp(scene, {780, 780}), nullptr) << "slid off onto another button";
    // A press that begins on empty canvas must not turn into a click by sliding onto a button.
    input.PointerDown(scene, {100, 100});
    EXPECT_EQ(input.PointerUp(scene, {320, 320}), nullptr);
    EXPECT_EQ(lowerPresses, 1);
    EXPECT_EQ(upperPresses, 0);
}

TEST_F(WindowButtons, MouseEventsInTheBarsAreIgnoredAndTouchCopiesDoNotPressTwice) {
    InputRouter input;
    const CanvasView square = CanvasView::Fit(1000, 1000);  // canvas from x 218.75 to 781.25
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return input.Handle(e, scene, square);
    };
    // Canvas (320, 320) is window (385.4, 833.3).
    mouse(SDL_MOUSEBUTTONDOWN, 385, 833);
    mouse(SDL_MOUSEBUTTONUP, 385, 833);
    EXPECT_EQ(lowerPresses, 1);
    // The release in the bar has no canvas point, so this press must end without a click.
    mouse(SDL_MOUSEBUTTONDOWN, 385, 833);
    mouse(SDL_MOUSEBUTTONUP, 100, 833);  // released in the bar
    // SDL also reports touches as mouse events under this id. They are skipped because the finger
    // events below press the button themselves; taking both would count one tap twice.
    mouse(SDL_MOUSEBUTTONDOWN, 385, 833, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 385, 833, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(lowerPresses, 1);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so 0.3854 of 1000 pixels is the same
    // x as the mouse's 385.
    finger.tfinger.x = 0.3854f;
    finger.tfinger.y = 0.8333f;
    input.Handle(finger, scene, square);
    finger.type = SDL_FINGERUP;
    input.Handle(finger, scene, square);
    EXPECT_EQ(lowerPresses, 2);
}

TEST(WindowKeys, BoundKeysRunTheirHandlerOnceAndRepeatsAreIgnored) {
    Scene scene;
    InputRouter input;
    int drops = 0, seen = 0;
    input.BindKey(SDLK_SPACE, [&] { ++drops; });
    input.onAnyKey = [&](KeyCode) { ++seen; };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    input.Handle(key, scene, CanvasView::Fit(540, 960));
    key.key.repeat = 1;
    input.Handle(key, scene, CanvasView::Fit(540, 960));
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(input.PressKey(SDLK_LEFT));
    EXPECT_EQ(seen, 2);
    // Adding 10 tells the handlers apart: 1 + 10 gives 11, while running the old one as well would
    // give 12.
    input.BindKey(SDLK_SPACE, [&] { drops += 10; });  // rebinding replaces
    EXPECT_TRUE(input.PressKey(SDLK_SPACE));
    EXPECT_EQ(drops, 11);
    input.UnbindKey(SDLK_SPACE);
    EXPECT_FALSE(input.PressKey(SDLK_SPACE));
}

}  // namespace

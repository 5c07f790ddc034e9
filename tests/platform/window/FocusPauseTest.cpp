// Away from the window the game stands still: the SDL window events the window hands on pause
// and resume the game's time, for the falling ball and the boost countdown alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include "ads/BoostGrants.hpp"
#include "ads/JackPotView.hpp"
#include "platform/window/FocusPause.hpp"
#include "platform/ui/Button.hpp"
#include "support/BuiltGame.hpp"

namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

struct Pause : ::testing::Test, testing_support::BuiltGame {
    engine::FocusPause pause;
    std::vector<bool> changes;
    void SetUp() override {
        Build();
        pause.onChange = [this](bool paused) { changes.push_back(paused); };
        ASSERT_TRUE(BoostGrants::Grant(AdsType::JackPot));
        ASSERT_TRUE(game.dropButton->Press());
        scene.RunFrames(10);
        ASSERT_FALSE(game.balls->Children().empty());
    }
    /// What moves with game time: the clock, the first ball, the jackpot's countdown.
    struct Moment {
        double time;
        float ballX, ballY, countdown;
    };
    Moment Now() const {
        const engine::Vec3 ball = game.balls->Children().front()->Position();
        return {scene.Clock().time, ball.x, ball.y, game.jackPotView->Remaining()};
    }
    void Send(SDL_WindowEventID id) { pause.Handle(WindowEvent(id), scene); }
};

}  // namespace

TEST_F(Pause, LosingFocusOrMinimisingStopsGameTimeUntilTheWindowIsBack) {
    const struct {
        SDL_WindowEventID away, back;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const auto& c : cases) {
        Send(c.away);
        EXPECT_TRUE(pause.Paused());
        const Moment before = Now();
        scene.RunFrames(30);
        const Moment during = Now();
        EXPECT_EQ(during.time, before.time);
        EXPECT_EQ(during.ballX, before.ballX) << "the ball moved on while away";
        EXPECT_EQ(during.ballY, before.ballY) << "the ball fell on while away";
        EXPECT_EQ(during.countdown, before.countdown) << "the countdown ran on while away";
        Send(c.back);
        EXPECT_FALSE(pause.Paused());
        scene.RunFrames(3);
        const Moment after = Now();
        EXPECT_GT(after.time, during.time);
        EXPECT_TRUE(after.ballX != during.ballX || after.ballY != during.ballY)
            << "the ball stands still after the resume";  // it may bounce up off a pin
        EXPECT_LT(after.countdown, during.countdown);
    }
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

// Minimised and unfocused: the game waits for both to be undone. An unattended window (a
// screenshot) never pauses, and other window events change nothing.
TEST_F(Pause, ResumesOnlyWhenBackInFrontAndNeverWhenSwitchedOff) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Send(SDL_WINDOWEVENT_MINIMIZED);
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(scene.Clock().paused) << "restored but still out of focus";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(scene.Clock().paused);
    Send(SDL_WINDOWEVENT_MOVED);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    engine::FocusPause unattended;
    unattended.enabled = false;
    unattended.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), scene);
    EXPECT_FALSE(unattended.Paused());
    EXPECT_FALSE(scene.Clock().paused);
}

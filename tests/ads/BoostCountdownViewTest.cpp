#include <gtest/gtest.h>

#include "ads/BoostGrants.hpp"
#include "ads/GoldenBallView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "board/MiniBoard.hpp"
#include "board/XLineController.hpp"
#include "support/LogCapture.hpp"

using testing_support::MiniBoard;

namespace {

/// The board with the three countdown views complete (number, button, clock) and the golden
/// ball's view, as the boost buttons have them.
struct ViewBoard : MiniBoard {
    MultiplyGatesView* linesView = nullptr;
    GoldenBallView* goldenView = nullptr;

    explicit ViewBoard(const nlohmann::json& tuning = nlohmann::json::object()) : MiniBoard(false) {
        engine::RemoteTuning::SetValuesForTest(tuning);
        auto& views = *scene.FindObject("BoostViews");
        linesView = &views.AddComponent<MultiplyGatesView>();
        linesView->button = &views.AddComponent<engine::Button>();
        auto& lines = scene.CreateObject("XLines").AddComponent<XLineController>();
        gameManager->xLineController = &lines;
        UIManager::Instance()->multiplyGatesView = linesView;
        goldenView = &views.AddComponent<GoldenBallView>();
        for (BoostCountdownView* view : {static_cast<BoostCountdownView*>(noRiskView),
                                         static_cast<BoostCountdownView*>(jackPotView),
                                         static_cast<BoostCountdownView*>(linesView)})
            Complete(*view);
        goldenView->text = &scene.CreateObject("GoldenCount").AddComponent<engine::Text>();
        goldenView->textImage = &scene.CreateObject("GoldenClock").AddComponent<engine::Image>();
        scene.RunFrames(1);
    }
    void Complete(BoostCountdownView& view) {
        auto& number = scene.CreateObject("Count");
        view.text = &number.AddComponent<engine::Text>();
        view.textImage = &scene.CreateObject("Clock").AddComponent<engine::Image>();
        number.SetActive(false);
    }
    static bool Ready(const BoostCountdownView& view) {
        return view.GetActive() && !view.text->gameObject().ActiveSelf() &&
               view.textImage->fillAmount == 1;
    }
};

}  // namespace

// The default 25 s: the number starts at "25", shows "24" once time has passed, reaches "0";
// the clock drains; the no-risk zone ends 25 s after the grant and the button is usable again.
TEST(BoostCountdown, TwentyFiveSecondsEndTheBoostOnTime) {
    ViewBoard board;
    BoostGrants::NoRiskZone();
    NoRiskZoneView& view = *board.noRiskView;
    EXPECT_EQ(view.time, 25.0f);
    EXPECT_FALSE(view.GetActive());
    EXPECT_TRUE(view.text->gameObject().ActiveSelf());
    EXPECT_EQ(view.text->text, "25");
    EXPECT_TRUE(board.row->noRiskZone);

    board.scene.RunFor(0.5f, 0.02f);
    EXPECT_EQ(view.text->text, "24");
    board.scene.RunFor(12.0f, 0.02f);
    EXPECT_NEAR(view.textImage->fillAmount, 12.5f / 25, 0.01f);
    board.scene.RunFor(12.3f, 0.02f);  // 24.8 s
    EXPECT_EQ(view.text->text, "0");
    EXPECT_TRUE(board.row->noRiskZone);
    board.scene.RunFor(0.3f, 0.02f);
    EXPECT_FALSE(board.row->noRiskZone);
    EXPECT_TRUE(ViewBoard::Ready(view));
}

// Lengths from tuning: a whole number of seconds is taken; one that is not a whole number
// counts 25; 0 or less ends the countdown at once. Each odd value has one line naming the key.
TEST(BoostCountdown, TuningLengthsAndOneLineForAnOddValue) {
    struct Case {
        nlohmann::json value;
        float seconds;
        bool logged;
    };
    const Case cases[] = {
        {10, 10, false}, {0, 0, true}, {-4, 0, true}, {"soon", 25, true}, {2.5, 25, true}};
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        ViewBoard board({{"powerup_jackpot_delay", c.value}, {"powerup_no_risk_zone_delay", 12}});
        EXPECT_EQ(board.jackPotView->time, c.seconds) << c.value;
        EXPECT_EQ(board.noRiskView->time, 12.0f);
        int lines = 0;
        for (const auto& e : log.entries)
            lines += e.text.find("powerup_jackpot_delay") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0) << c.value;
    }
}

// A countdown of 0 (or less) is a remote switch-off: the boost goes on, and on the next frame
// it is off again and its button ready.
TEST(BoostCountdown, ACountdownOfZeroOrLessEndsTheBoostRightAfterItWasGranted) {
    for (int seconds : {0, -3}) {
        ViewBoard board({{"powerup_no_risk_zone_delay", seconds},
                         {"powerup_jackpot_delay", seconds},
                         {"powerup_multiply_gates_delay", seconds}});
        BoostGrants::NoRiskZone();
        BoostGrants::JackPot();
        BoostGrants::XLine();
        EXPECT_TRUE(board.row->noRiskZone) << "switched on first";
        board.scene.RunFrames(1);
        EXPECT_FALSE(board.row->noRiskZone) << seconds;
        EXPECT_EQ(board.jackpot->GetJackPod(), nullptr) << seconds;
        EXPECT_TRUE(board.gameManager->GetXLineController()->selected.empty()) << seconds;
        for (BoostCountdownView* view : {static_cast<BoostCountdownView*>(board.noRiskView),
                                         static_cast<BoostCountdownView*>(board.jackPotView),
                                         static_cast<BoostCountdownView*>(board.linesView)})
            EXPECT_TRUE(ViewBoard::Ready(*view)) << seconds;
    }
}

// A slot-count change during a jackpot restores the slot at once and makes the button usable
// with a full clock; the old countdown never ends a later jackpot.
TEST(BoostCountdown, ASlotCountChangeCancelsTheJackpotCountdownWithoutASecondEnd) {
    ViewBoard board;
    BoostGrants::JackPot();
    board.scene.RunFor(5.0f, 0.05f);
    board.gameManager->SelectX(1);
    EXPECT_EQ(board.jackpot->GetJackPod(), nullptr);
    EXPECT_TRUE(ViewBoard::Ready(*board.jackPotView));

    board.jackpot->JackPodEnable();  // a jackpot the old clock must not end
    board.scene.RunFor(25.0f, 0.05f);
    EXPECT_NE(board.jackpot->GetJackPod(), nullptr);
    EXPECT_TRUE(ViewBoard::Ready(*board.jackPotView));
}

// The lines' countdown is not cut by a slot-count change: its lines go when its clock runs out.
// Granted again while counting, the clock starts over and ends the boost once.
TEST(BoostCountdown, LinesRunTheirFullClockAndARegrantStartsItOver) {
    ViewBoard board;
    XLineController& lines = *board.gameManager->GetXLineController();
    BoostGrants::XLine();
    board.scene.RunFor(10.0f, 0.05f);
    board.gameManager->SelectX(2);
    EXPECT_FALSE(board.linesView->GetActive());
    BoostGrants::XLine();
    board.scene.RunFor(20.0f, 0.05f);  // 30 s after the first grant, 20 s after the second
    EXPECT_FALSE(board.linesView->GetActive());
    EXPECT_EQ(board.linesView->text->text, "5");
    board.scene.RunFor(5.2f, 0.05f);
    EXPECT_TRUE(ViewBoard::Ready(*board.linesView));
    EXPECT_TRUE(lines.selected.empty());
}

// The golden ball's button is on while any trap is golden, with the seconds of the longest
// golden period left; off again when it ends.
TEST(BoostCountdown, GoldenBallButtonShowsWhileATrapIsGolden) {
    ViewBoard board;
    EXPECT_FALSE(board.goldenView->text->gameObject().ActiveSelf());
    board.layoutTraps[0]->GoldenTrigger();
    board.scene.RunFor(10.5f, 0.1f);
    EXPECT_TRUE(board.goldenView->text->gameObject().ActiveSelf());
    EXPECT_EQ(board.goldenView->text->text, "49");
    EXPECT_NEAR(board.goldenView->textImage->fillAmount, 49.5f / 60, 0.01f);
    board.scene.RunFor(50.0f, 0.1f);
    EXPECT_FALSE(board.goldenView->text->gameObject().ActiveSelf());
    EXPECT_EQ(board.goldenView->textImage->fillAmount, 1.0f);
}

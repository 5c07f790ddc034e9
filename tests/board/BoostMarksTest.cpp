// A running boost shows on the board of the built game: the jackpot slot wears a halo and a
// crown over its bucket, a golden trap a ring, a shown line a glow; each beats while it runs and
// holds still under reduced motion, and goes when its boost ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ads/BoostGrants.hpp"
#include "board/BoostPulse.hpp"
#include "board/JackPotController.hpp"
#include "board/TrapController.hpp"
#include "board/TrapObject.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "presentation/MotionSetting.hpp"
#include "support/BuiltGame.hpp"

namespace {

struct BoostMarks : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        engine::RemoteTuning::Clear();
        Build();
    }

    /// The first beating shape under `root` (itself included).
    static BoostPulse* PulseUnder(engine::GameObject& root) {
        if (auto* pulse = root.GetComponent<BoostPulse>()) return pulse;
        for (engine::GameObject* child : root.Children())
            if (BoostPulse* found = PulseUnder(*child)) return found;
        return nullptr;
    }
    /// How far the shape's scale and alpha swing over two seconds of play.
    struct Swing {
        float scale = 0, alpha = 0;
    };
    Swing SwingOf(BoostPulse& pulse) {
        float lowScale = 1e9f, highScale = -1e9f, lowAlpha = 1e9f, highAlpha = -1e9f;
        const auto* shape = pulse.gameObject().GetComponent<engine::SpriteRenderer>();
        for (int frame = 0; frame < 120; ++frame) {
            scene.RunFrames(1);
            const float scale = pulse.gameObject().localScale.x;
            const float alpha = shape ? shape->color.a : 1;
            lowScale = std::min(lowScale, scale), highScale = std::max(highScale, scale);
            lowAlpha = std::min(lowAlpha, alpha), highAlpha = std::max(highAlpha, alpha);
        }
        return {highScale - lowScale, highAlpha - lowAlpha};
    }
};

struct Mark {
    const char* name;
    AdsType boost;
    /// The beating shape the boost shows; null when it shows none.
    std::function<BoostPulse*(game::GameScene&)> find;
};

const Mark kMarks[] = {
    {"jackpot halo", AdsType::JackPot,
     [](game::GameScene& g) -> BoostPulse* {
         auto* mark = g.jackpot->mark;
         return mark && mark->ActiveInHierarchy() ? BoostMarks::PulseUnder(*mark) : nullptr;
     }},
    {"golden ring", AdsType::GoldenBall,
     [](game::GameScene& g) -> BoostPulse* {
         for (TrapObject* trap : g.traps->traps)
             if (trap->isGolden && trap->goldenobj && trap->goldenobj->ActiveInHierarchy())
                 return BoostMarks::PulseUnder(*trap->goldenobj);
         return nullptr;
     }},
    {"line glow", AdsType::XLine,
     [](game::GameScene& g) -> BoostPulse* {
         for (XLine* line : g.lines->xLines)
             if (line->gameObject().ActiveInHierarchy())
                 return BoostMarks::PulseUnder(line->gameObject());
         return nullptr;
     }},
};

}  // namespace

TEST_F(BoostMarks, EachRunningBoostBeatsOnTheBoardAndHoldsStillUnderReducedMotion) {
    for (const Mark& mark : kMarks) {
        SCOPED_TRACE(mark.name);
        EXPECT_EQ(mark.find(game), nullptr) << "shown before its boost runs";
        ASSERT_TRUE(BoostGrants::Grant(mark.boost));
        scene.RunFrames(1);
        BoostPulse* pulse = mark.find(game);
        ASSERT_NE(pulse, nullptr);

        Presentation::MotionSetting::SetReduced(false);
        const Swing beating = SwingOf(*pulse);
        EXPECT_GT(std::max(beating.scale, beating.alpha), 0.05f) << "it does not beat";

        Presentation::MotionSetting::SetReduced(true);
        const Swing still = SwingOf(*pulse);
        EXPECT_FLOAT_EQ(still.scale, 0) << "it grows under reduced motion";
        EXPECT_FLOAT_EQ(still.alpha, 0) << "it fades under reduced motion";
        EXPECT_GT(pulse->steadyAlpha, 0.5f) << "the steady highlight is faint";
        Presentation::MotionSetting::SetReduced(false);
    }
}

TEST_F(BoostMarks, TheJackpotMarkSitsOnItsSlotAndGoesWithTheJackpot) {
    ASSERT_TRUE(BoostGrants::Grant(AdsType::JackPot));
    scene.RunFrames(2);
    XButton* slot = game.jackpot->GetJackPod();
    ASSERT_NE(slot, nullptr);
    engine::GameObject* mark = game.jackpot->mark;
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->ActiveInHierarchy());
    const engine::Vec3 at = mark->Position(), bucket = slot->renderer->gameObject().Position();
    EXPECT_NEAR(at.x, bucket.x, 1e-4f);
    EXPECT_NEAR(at.y, bucket.y, 1e-4f);
    // Unlike every other slot: the jackpot's colour is no slot's colour on this board.
    for (int i = 0; i <= game.row->boxCount; ++i) {
        const XButton& other = *game.row->xButtons[i];
        if (&other == slot) continue;
        const engine::Color a = other.renderer->color, b = slot->renderer->color;
        EXPECT_GT(std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}),
                  0.12f)
            << "slot " << i;
    }

    game.jackpot->JackPotFinish();
    scene.RunFrames(1);
    EXPECT_FALSE(mark->ActiveInHierarchy());
}

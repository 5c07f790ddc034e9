// The top band drawn headless while payouts storm in: at 9, 12 and 15 slots, in the 540x960
// window and a wide one, with the stats panel shut (and the low-balance warning up) or open,
// no two texts of the band overlap. Each text's inked bounds are found as drawn, by drawing
// the frame with and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "board/XSelectViewController.hpp"
#include "core/BigInt.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/Constants.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/GameWindow.hpp"
#include "presentation/StatsView.hpp"
#include "support/OffscreenWindow.hpp"
#include "support/TempDataDir.hpp"

namespace {

/// Output pixels' box (inclusive), y down.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    bool Meets(const Box& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

using Frame = engine::RgbaImage;

class TopBandRender : public testing_support::OffscreenWindow<TopBandRender> {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        OffscreenWindow::SetUpTestSuite();
    }
    void SetUp() override {
        OffscreenWindow::SetUp();
        if (IsSkipped()) return;
        engine::RemoteTuning::Clear();
        assets = game::GameAssets::Load(engine::Paths::AssetsDir());
        ASSERT_TRUE(assets.has_value());
    }
    void TearDown() override {
        engine::Camera::main = nullptr;
        OffscreenWindow::TearDown();
    }

    /// A fresh game at `count` slots.
    void Build(int count) {
        scene.emplace();
        game = game::BuildGameScene(*scene, *assets, nullptr);
        scene->RunFrames(2);
        // Every league already announced: the rank-up popup stays shut over the storm.
        for (const auto& rank : game.leaderBoard->data.ranks)
            Misc::Constants::SetRankPopOp(rank.rankName);
        if (count == 9) return;
        while (Misc::Constants::GetUnlockRowId() < 7) game.counts->RowAdsFinish();
        game.countButtons[count - 9]->Press();
        scene->RunFrames(40);
    }

    /// The scene drawn as a window of `width` x `height` pixels shows it.
    Frame Draw(int width, int height) { return DrawScene(*scene, width, height); }

    static bool InCanvas(const engine::GameObject& object) {
        for (const engine::GameObject* o = &object; o; o = o->Parent())
            if (o->GetComponent<engine::Canvas>()) return true;
        return false;
    }

    /// The band's texts drawn now: everything on the canvas above the boost buttons, every
    /// payout text, and the boost buttons' own texts (which payouts must keep clear of).
    struct BandText {
        engine::Text* text;
        bool payout;
        bool belowBand;  // a boost button's text: checked against the payouts only
    };
    std::vector<BandText> Texts() const {
        // The top of the boost buttons' glow: below it the band shares its height with them.
        const nlohmann::json& boosts = assets->ui.at("boosts");
        const float bandBottom =
            boosts["buttons"][0].value("y", 0.0f) + boosts["glow"].value("h", 0.0f) / 2;
        std::vector<BandText> out;
        for (const auto& object : scene->Objects()) {
            auto* text = object->GetComponent<engine::Text>();
            if (!text || !object->ActiveInHierarchy() || text->text.empty() || text->color.a <= 0 ||
                !InCanvas(*object))
                continue;
            const bool payout = object->GetComponent<MoneyAnimateView>() != nullptr;
            const float y = object->Position().y;
            if (!payout && y < 1370) continue;
            out.push_back({text, payout, !payout && y < bandBottom});
        }
        return out;
    }

    /// Where `text` puts ink in `shown`: the pixels that change when it is left out.
    Box InkOf(engine::Text& text, const Frame& shown) {
        const float alpha = text.color.a;
        text.color.a = 0;
        const Frame without = Draw(shown.width, shown.height);
        text.color.a = alpha;
        Box box;
        int inked = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const std::size_t i = (std::size_t(y) * shown.width + x) * 4;
                int diff = 0;
                for (int c = 0; c < 3; ++c)
                    diff = std::max(diff, std::abs(shown.pixels[i + c] - without.pixels[i + c]));
                if (diff < 48) continue;  // the faint edge of antialiasing
                ++inked;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        return inked < 4 ? Box{} : box;
    }

    /// Every pair of band texts drawn now, checked for overlapping ink.
    void ExpectNoOverlap(int width, int height, const std::string& where) {
        const Frame shown = Draw(width, height);
        ASSERT_FALSE(shown.pixels.empty());
        const std::vector<BandText> texts = Texts();
        std::vector<Box> boxes;
        int payouts = 0;
        for (const BandText& t : texts) {
            boxes.push_back(InkOf(*t.text, shown));
            payouts += t.payout && !boxes.back().Empty();
        }
        EXPECT_GE(payouts, 1) << where << ": no payout in flight";
        for (std::size_t a = 0; a < texts.size(); ++a)
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                if (texts[a].belowBand && !texts[b].payout) continue;
                if (texts[b].belowBand && !texts[a].payout) continue;
                if (boxes[a].Empty() || boxes[b].Empty()) continue;
                EXPECT_FALSE(boxes[a].Meets(boxes[b]))
                    << where << ": \"" << texts[a].text->text << "\" ("
                    << texts[a].text->gameObject().name << ") overlaps \"" << texts[b].text->text
                    << "\" (" << texts[b].text->gameObject().name << ")";
            }
    }

    /// Landings of balls worth `value` across the row, three a frame, for `frames` frames, each
    /// paid at its slot's multiplier.
    void Storm(int frames, const BigInt& value) {
        XButtonController& row = *game.row;
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < 3; ++i)
                row.xButtons[(f * 3 + i) % (row.boxCount + 1)]->Animation(value, false);
            scene->RunFrames(1);
        }
    }

    /// At 9, 12 and 15 slots in a window of `width` x `height`: the stats panel shut and the
    /// balance low (the warning up) while small payouts storm in, then the panel open while
    /// wide amounts are paid (the payouts take the lanes under it).
    void CheckEveryCount(int width, int height) {
        for (int count : {9, 12, 15}) {
            const std::string at = std::to_string(width) + "x" + std::to_string(height) + ", " +
                                   std::to_string(count) + " slots";
            Build(count);
            game.wallet->money = BigInt(500);
            game.wallet->SaveMoney();
            Storm(20, BigInt(10));
            ASSERT_TRUE(game.warning->ActiveInHierarchy()) << at;
            ExpectNoOverlap(width, height, at + ", warning up");
            Storm(7, BigInt(10));
            ExpectNoOverlap(width, height, at + ", warning up, later");

            Build(count);
            game.stats->Toggle();
            game.wallet->money = BigInt::Parse("987654321");
            game.wallet->SaveMoney();
            Storm(20, BigInt::Parse("123456789"));
            ASSERT_TRUE(game.stats->Open());
            ExpectNoOverlap(width, height, at + ", stats open");
        }
    }

    testing_support::TempDataDir data;
    std::optional<game::GameAssets> assets;
    std::optional<engine::Scene> scene;
    game::GameScene game;
};

TEST_F(TopBandRender, NoTwoTextsOverlapInAStormInTheSmallWindow) { CheckEveryCount(540, 960); }

TEST_F(TopBandRender, NoTwoTextsOverlapInAStormInAWideWindow) { CheckEveryCount(1280, 720); }

}  // namespace

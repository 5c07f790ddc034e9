// Every text of the game stays inside its box as the renderer draws it: on the main screen (with
// every boost running and the history strip full, and in a storm of payouts) and in every popup
// and screen, at 9, 12 and 15 slots, in the 540x960 window and in a wide one. A text's ink is
// found by drawing the scene with and without it; its box is the button, pill or panel it sits on
// (inside the border), else its own rect; a slot's label sits in its bucket. The line labels are
// at least 14 px tall in the 540x960 window and clear of every pin. (That no two texts of the top
// band overlap in a storm is TopBandRenderTest's.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "ads/BoostGrants.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "board/XSelectViewController.hpp"
#include "core/BigInt.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/GameWindow.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/QuitConfirm.hpp"
#include "presentation/StatsView.hpp"
#include "presentation/UnsavedNotice.hpp"
#include "support/BuiltGame.hpp"
#include "support/OffscreenWindow.hpp"

namespace {

using engine::Vec2;

/// Where a sprite is drawn on the output: its box (y down) and its shape.
struct Region {
    float left = 0, top = 0, right = 0, bottom = 0;
    engine::SpriteShape shape = engine::SpriteShape::RoundedRect;
    float radius = 0;  // corner radius of a rounded box or pill
    float ring = 0;    // band of a ring

    /// Whether an output pixel centre lies in the region shrunk by `inset` pixels.
    bool Holds(Vec2 p, float inset) const {
        const float l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
        if (p.x < l || p.x > r || p.y < t || p.y > b) return false;
        const Vec2 c{(left + right) / 2, (top + bottom) / 2};
        const float hx = (r - l) / 2, hy = (b - t) / 2;
        switch (shape) {
            case engine::SpriteShape::Circle:
            case engine::SpriteShape::Ring: {
                const float rad = std::min(right - left, bottom - top) / 2 - inset;
                return std::hypot(p.x - c.x, p.y - c.y) <= rad;
            }
            case engine::SpriteShape::Diamond:
                return std::fabs(p.x - c.x) / hx + std::fabs(p.y - c.y) / hy <= 1;
            default: {
                const float rad = std::max(radius - inset, 0.0f);
                const float dx = std::max(std::fabs(p.x - c.x) - (hx - rad), 0.0f);
                const float dy = std::max(std::fabs(p.y - c.y) - (hy - rad), 0.0f);
                return dx * dx + dy * dy <= rad * rad;
            }
        }
    }
    std::string Str() const {
        std::ostringstream s;
        s << "[" << left << ".." << right << " x " << top << ".." << bottom << "]";
        return s.str();
    }
};

/// The pixels a text inks, with their box.
struct Ink {
    std::vector<Vec2> pixels;  // pixel centres
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool Empty() const { return pixels.empty(); }
    float Height() const { return bottom - top; }
    std::string Str() const {
        std::ostringstream s;
        s << "[" << left << ".." << right << " x " << top << ".." << bottom << "]";
        return s.str();
    }
};

struct Case {
    const char* screen;
    int slots;
    int risk;           // 0 low, 1 mid, 2 high
    int width, height;  // the window
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.screen << " at " << c.slots << " slots, risk " << c.risk << ", " << c.width << "x"
        << c.height;
}

std::string Name(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::GameObject* p = o.Parent(); p; p = p->Parent()) {
        path.insert(0, "/");
        path.insert(0, p->name);
    }
    return path;
}

/// The popup or screen an object belongs to (null: the main screen).
const engine::GameObject* LayerOf(const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<engine::ModalLayer>()) return p;
    return nullptr;
}

class TextBounds
    : public testing_support::OffscreenWindow<TextBounds, ::testing::TestWithParam<Case>>,
      public testing_support::BuiltGame {
protected:
    void SetUp() override {
        OffscreenWindow::SetUp();
        if (IsSkipped()) return;
        engine::RemoteTuning::Clear();
        Build();
    }
    void TearDown() override {
        engine::Camera::main = nullptr;
        OffscreenWindow::TearDown();
    }

    /// The scene as the window of the case shows it.
    engine::RgbaImage Draw() { return DrawScene(scene, GetParam().width, GetParam().height); }
    engine::CanvasView View() const {
        return engine::CanvasView::Fit(GetParam().width, GetParam().height);
    }

    /// Pixels that differ clearly between two drawings.
    static Ink Differ(const engine::RgbaImage& a, const engine::RgbaImage& b) {
        Ink ink;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
                const int d =
                    std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
                if (d < 48) continue;
                ink.pixels.push_back({x + 0.5f, y + 0.5f});
                ink.left = std::min(ink.left, float(x));
                ink.right = std::max(ink.right, float(x + 1));
                ink.top = std::min(ink.top, float(y));
                ink.bottom = std::max(ink.bottom, float(y + 1));
            }
        return ink;
    }

    Region CanvasRegion(const engine::RectTransform::Rect& r, const engine::Sprite* sprite) const {
        const engine::CanvasView v = View();
        const Vec2 tl = v.ToOutput({r.x, r.y + r.height});
        Region region{tl.x, tl.y, tl.x + r.width * v.scale, tl.y + r.height * v.scale};
        if (!sprite) return region;
        const float shortSide = std::min(r.width, r.height) * v.scale;
        region.shape = sprite->shape;
        region.radius = sprite->shape == engine::SpriteShape::Pill ? shortSide / 2
                        : sprite->shape == engine::SpriteShape::RoundedRect
                            ? std::clamp(sprite->cornerRadius, 0.0f, 0.5f) * shortSide
                            : 0;
        region.ring = sprite->borderWidth > 0 ? sprite->borderWidth * v.scale : shortSide * 0.1f;
        return region;
    }
    Region WorldRegion(const engine::SpriteRenderer& shape) const {
        const engine::GameObject& o = shape.gameObject();
        const engine::Vec3 p = o.Position(), s = o.LossyScale();
        const float hx = shape.size.x * std::fabs(s.x) / 2, hy = shape.size.y * std::fabs(s.y) / 2;
        const engine::CanvasView v = View();
        const Vec2 tl = v.ToOutput(game.camera->WorldToCanvas({p.x - hx, p.y + hy, 0}));
        const Vec2 br = v.ToOutput(game.camera->WorldToCanvas({p.x + hx, p.y - hy, 0}));
        Region region{tl.x, tl.y, br.x, br.y};
        region.radius = shape.cornerRadius * std::min(std::fabs(s.x), std::fabs(s.y)) *
                        (br.x - tl.x) / (2 * hx);
        return region;
    }

    /// The image a canvas text sits on: its parent's face (a button, pill or panel), or the
    /// backing of a notice while it speaks, if drawn.
    static const engine::Image* FaceUnder(const engine::Text& text) {
        if (const auto* notice = text.gameObject().GetComponent<NoticeLine>();
            notice && notice->backing)
            return notice->backing->gameObject().ActiveInHierarchy() ? notice->backing : nullptr;
        const engine::GameObject* parent = text.gameObject().Parent();
        if (!parent || !parent->GetComponent<engine::RectTransform>()) return nullptr;
        const auto* image = parent->GetComponent<engine::Image>();
        if (!image || !image->sprite || image->color.a <= 0 ||
            (image->sprite->fill.a <= 0 && image->sprite->border.a <= 0))
            return nullptr;
        return image;
    }

    /// The region a text must stay in and how far inside its edge; false when it has none.
    bool BoxOf(const engine::Text& text, Region& box, float& inset) const {
        const engine::GameObject& o = text.gameObject();
        inset = 0;
        if (!o.GetComponent<engine::RectTransform>()) {
            // A world text: the bucket beside it (a slot's label).
            if (const engine::GameObject* parent = o.Parent())
                for (const engine::GameObject* sibling : parent->Children())
                    if (auto* shape = sibling->GetComponent<engine::SpriteRenderer>();
                        shape && sibling != &o && shape->shape == engine::WorldShape::RoundedBox) {
                        box = WorldRegion(*shape);
                        return true;
                    }
            return false;
        }
        if (const engine::Image* face = FaceUnder(text)) {
            box =
                CanvasRegion(face->gameObject().GetComponent<engine::RectTransform>()->WorldRect(),
                             face->sprite);
            if (face->sprite->border.a > 0) inset = face->sprite->borderWidth * View().scale;
            return true;
        }
        box = CanvasRegion(o.GetComponent<engine::RectTransform>()->WorldRect(), nullptr);
        return true;
    }

    /// Every text drawn now with its ink.
    struct Inked {
        const engine::Text* text;
        Ink ink;
    };
    std::vector<Inked> InkOfEveryText() {
        const engine::RgbaImage all = Draw();
        std::vector<Inked> out;
        std::vector<engine::Text*> texts;
        for (const auto& object : scene.Objects())
            if (object->ActiveInHierarchy())
                if (auto* t = object->GetComponent<engine::Text>();
                    t && !t->text.empty() && t->color.a > 0)
                    texts.push_back(t);
        for (engine::Text* t : texts) {
            const float alpha = t->color.a;
            t->color.a = 0;
            const engine::RgbaImage without = Draw();
            t->color.a = alpha;
            Ink ink = Differ(all, without);
            if (!ink.Empty()) out.push_back({t, std::move(ink)});
        }
        return out;
    }

    /// Whether `o` is a big win's spreading ring or flying coin: those sweep over the whole
    /// screen for a moment, so no text can keep clear of them.
    bool Celebration(const engine::GameObject& o) const {
        if (!game.bigWin) return false;
        const auto& rings = game.bigWin->rings;
        const auto& coins = game.bigWin->coins;
        return std::any_of(rings.begin(), rings.end(),
                           [&](const engine::Image* r) { return &r->gameObject() == &o; }) ||
               std::find(coins.begin(), coins.end(), &o) != coins.end();
    }

    /// Outlines drawn on the canvas (bordered faces and rings) that a text of `layer` must not
    /// cross, other than `own` and those `own` covers (a notice's backing is drawn over the
    /// controls it lies on).
    std::vector<std::pair<const engine::Image*, Region>> Outlines(const engine::GameObject* layer,
                                                                  const engine::Image* own) const {
        std::vector<std::pair<const engine::Image*, Region>> out;
        const bool covers = own && own->gameObject().GetComponent<engine::RectTransform>() &&
                            own->sprite && own->sprite->fill.a > 0.85f;
        for (const auto& object : scene.Objects()) {
            if (!object->ActiveInHierarchy() || LayerOf(*object) != layer || Celebration(*object))
                continue;
            const auto* image = object->GetComponent<engine::Image>();
            const auto* rect = object->GetComponent<engine::RectTransform>();
            if (!image || !rect || image == own || !image->sprite || image->color.a <= 0) continue;
            if (covers && image->sortingOrder < own->sortingOrder) continue;
            const engine::Sprite& sprite = *image->sprite;
            const bool ring = sprite.shape == engine::SpriteShape::Ring && sprite.fill.a > 0;
            const bool bordered = sprite.borderWidth > 0 && sprite.border.a > 0;
            if (ring || bordered) out.push_back({image, CanvasRegion(rect->WorldRect(), &sprite)});
        }
        return out;
    }

    void ShowCount(int count) {
        while (Misc::Constants::GetUnlockRowId() < 7) game.counts->RowAdsFinish();
        game.countButtons[count - 9]->Press();
        scene.RunFrames(40);
    }

    void Stage(const std::string& screen) {
        if (screen == "boosts") {
            for (int kind = 0; kind < 4; ++kind) BoostGrants::Grant(static_cast<AdsType>(kind));
            // Every line, not only the four of a grant.
            for (XLine* line : game.lines->xLines) line->EnableXLine();
            // The widest labels the history strip shows.
            for (float m : {1000.0f, 0.2f, 110.0f, 0.5f, 26.0f, 1.5f, 420.0f, 5.6f})
                game.stats->Landed(BigInt::Parse("100"), m);
        } else if (screen == "storm") {
            // Every boost, and payouts landing across the row three a frame: the texts in
            // flight, the tally and the strip as a storm shows them.
            for (int kind = 0; kind < 4; ++kind) BoostGrants::Grant(static_cast<AdsType>(kind));
            // Every league already announced: the rank-up popup stays shut over the storm.
            for (const auto& rank : game.leaderBoard->data.ranks)
                Misc::Constants::SetRankPopOp(rank.rankName);
            XButtonController& row = *game.row;
            for (int f = 0; f < 24; ++f) {
                for (int i = 0; i < 3; ++i)
                    row.xButtons[(f * 3 + i) % (row.boxCount + 1)]->Animation(
                        BigInt::Parse("123456789"), false);
                scene.RunFrames(1);
            }
            return;
        } else if (screen == "card") {
            game.ads->ShowRewarded(AdsType::JackPot);
        } else if (screen == "quit") {
            game.quitConfirm->Ask();
        } else if (screen == "unsaved") {
            game.unsaved->savesFailing = [] { return true; };  // the banner of failing saves
        } else if (screen == "row") {
            game.counts->rowAdsPupUp->SetActive(true);
        } else if (screen == "gem") {
            game.gemOffer->OpenDefault();
        } else if (std::string(screen).rfind("boost:", 0) == 0) {
            game.ads->OpenBoost(static_cast<AdsType>(std::stoi(screen.substr(6))));
        } else if (screen != "main") {
            game.openScreen.at(screen)();
        }
        scene.RunFrames(30);  // popups pop in, the banner counts up
    }
};

TEST_P(TextBounds, EveryTextStaysInsideItsBoxAndClearOfOtherOutlines) {
    const Case c = GetParam();
    if (c.slots != 9) ShowCount(c.slots);
    game.riskButtons[c.risk]->Press();
    Stage(c.screen);
    const auto inked = InkOfEveryText();
    EXPECT_FALSE(inked.empty());
    const bool small = c.width == 540 && c.height == 960;
    int lineLabels = 0;
    for (const Inked& t : inked) {
        const engine::GameObject& o = t.text->gameObject();
        const std::string what = Name(o) + " \"" + t.text->text + "\": ink " + t.ink.Str();
        Region box;
        float inset = 0;
        if (BoxOf(*t.text, box, inset)) {
            int out = 0;
            for (const Vec2& p : t.ink.pixels)
                if (!box.Holds(p, inset - 0.5f)) ++out;
            EXPECT_EQ(out, 0) << what << " runs out of " << box.Str() << " (inside " << inset
                              << " px)";
        }
        if (o.GetComponent<engine::RectTransform>()) {
            for (const auto& [image, region] : Outlines(LayerOf(o), FaceUnder(*t.text))) {
                const float band = image->sprite->shape == engine::SpriteShape::Ring
                                       ? region.ring
                                       : image->sprite->borderWidth * View().scale;
                int crossing = 0;
                for (const Vec2& p : t.ink.pixels)
                    if (region.Holds(p, 0.5f) && !region.Holds(p, band - 0.5f)) ++crossing;
                EXPECT_EQ(crossing, 0)
                    << what << " crosses the outline of " << Name(image->gameObject());
            }
        }
        if (o.Parent() && o.Parent()->GetComponent<XLine>()) {
            ++lineLabels;
            // A big win's banner and dim lie over the board for a moment and hide part of it.
            if (small && !(game.bigWin && game.bigWin->Showing())) {
                EXPECT_GE(t.ink.Height(), 14) << what << " is too small to read";
            }
            for (const auto& object : scene.Objects()) {
                if (object->name.rfind("Pin", 0) != 0 || !object->ActiveInHierarchy()) continue;
                const auto* pin = object->GetComponent<engine::SpriteRenderer>();
                if (!pin) continue;
                const Vec2 at = View().ToOutput(game.camera->WorldToCanvas(object->Position()));
                const float r = pin->radius * View().scale / game.camera->WorldPerCanvasUnit();
                int on = 0;
                for (const Vec2& p : t.ink.pixels)
                    if (std::hypot(p.x - at.x, p.y - at.y) <= r + 1) ++on;
                EXPECT_EQ(on, 0) << what << " lies on " << Name(*object);
            }
        }
    }
    if (std::string(c.screen) == "boosts") {
        EXPECT_EQ(lineLabels, static_cast<int>(game.lines->xLines.size()));
    }
    if (std::string(c.screen) == "storm") {
        EXPECT_GE(std::count_if(inked.begin(), inked.end(),
                                [](const Inked& t) {
                                    return t.text->gameObject().GetComponent<MoneyAnimateView>();
                                }),
                  2)
            << "no storm: fewer than two payouts in flight";
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string s = info.param.screen;
    for (char& ch : s)
        if (ch == ':' || ch == '-') ch = '_';
    const char* risks[] = {"low", "mid", "high"};
    return s + "_" + risks[info.param.risk] + "_" + std::to_string(info.param.slots) + "_" +
           std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    // The main screen at every risk; the boosts and popups over the high-risk board, whose
    // slot labels are the widest.
    const std::pair<const char*, int> screens[] = {
        {"main", 0},        {"main", 1},  {"main", 2},    {"boosts", 2},  {"settings", 2},
        {"leaderboard", 2}, {"stats", 2}, {"boost:0", 2}, {"boost:1", 2}, {"boost:2", 2},
        {"boost:3", 2},     {"row", 2},   {"gem", 2},     {"rankup", 2},  {"bigwin", 2},
        {"bigwin-big", 2},  {"storm", 2}, {"card", 2},    {"quit", 2},    {"privacy", 2},
        {"unsaved", 2}};
    for (const auto& [screen, risk] : screens)
        for (int slots : {9, 12, 15})
            for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}})
                out.push_back({screen, slots, risk, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextBounds, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace

// The real game scene drawn offscreen: the board and the controls show up where the layout puts
// them, in their looks. No pixel goldens: every check reads the layout and the scene for where
// to look and what colour to expect there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <map>
#include <string>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/XSelectViewController.hpp"
#include "core/BigInt.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/FocusRing.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/GameWindow.hpp"
#include "support/OffscreenWindow.hpp"
#include "support/TempDataDir.hpp"
#include "platform/physics/SlotCounts.hpp"

// Fontconfig leaks a little while it parses its configuration, once per process; not ours to free.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the sanitizer runtime's hook.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using engine::Color;
using engine::RgbaImage;
using engine::Vec2;
using nlohmann::json;

struct Rgb {
    int r, g, b;
};

Rgb At(const RgbaImage& image, Vec2 canvas) {  // canvas y is up, image rows run down
    const int x = std::clamp(static_cast<int>(canvas.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(canvas.y), 0, image.height - 1);
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}
Rgb ToRgb(const Color& c) {
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}
int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
bool TextWhite(Rgb p) { return std::min({p.r, p.g, p.b}) > 200; }
engine::Text& LabelOf(engine::Button& button) {
    return *button.gameObject().FindChild("Label")->GetComponent<engine::Text>();
}

/// Pixels of a canvas rect (centre and size) for which `pick` holds.
template <typename Pick>
int Count(const RgbaImage& image, Vec2 centre, Vec2 size, Pick pick) {
    int n = 0;
    for (int y = static_cast<int>(centre.y - size.y / 2);
         y < static_cast<int>(centre.y + size.y / 2); ++y)
        for (int x = static_cast<int>(centre.x - size.x / 2);
             x < static_cast<int>(centre.x + size.x / 2); ++x)
            if (pick(At(image, {float(x), float(y)}), x, y)) ++n;
    return n;
}

Vec2 CentreOf(const json& entry) { return {entry.value("x", 540.0f), entry.value("y", 960.0f)}; }
Vec2 SizeOf(const json& entry) { return {entry.value("w", 0.0f), entry.value("h", 0.0f)}; }

/// One offscreen window for the suite (the first frames compile shaders); a fresh game per test.
class GameRender : public testing_support::OffscreenWindow<GameRender> {
protected:
    void SetUp() override {
        OffscreenWindow::SetUp();
        if (IsSkipped()) return;
        engine::RemoteTuning::Clear();
        assets = game::GameAssets::Load(engine::Paths::AssetsDir());
        ASSERT_TRUE(assets.has_value());
        layout = assets->layout;
        game = game::BuildGameScene(scene, *assets, nullptr);
        scene.RunFrames(2);
    }
    void TearDown() override {
        engine::Camera::main = nullptr;
        OffscreenWindow::TearDown();
    }

    RgbaImage Render() { return window_->CaptureCanvas(scene); }
    Rgb Background() const {
        return ToRgb(game::ColorFrom(layout.value("background", json()), {}));
    }
    /// What a button's face looks like now: its sprite's fill, dimmed while it cannot be pressed.
    static Rgb Face(const engine::Button& button) {
        Color fill = button.targetGraphic->sprite->fill;
        if (!button.interactable) {
            const Color d = engine::SceneRenderer::kDisabledTint;
            fill = {fill.r * d.r, fill.g * d.g, fill.b * d.b, 1};
        }
        return ToRgb(fill);
    }
    /// Layout centre and size of every button, as the scene builder places them.
    struct Placed {
        engine::Button* button;
        Vec2 centre, size;
    };
    std::vector<Placed> Buttons() const {
        std::vector<Placed> out;
        out.reserve(7);
        const json counts = layout["counts"], risk = layout["risk"], bet = layout["bet"];
        for (int i = 0; i < 7; ++i)
            out.push_back({game.countButtons[i],
                           {540 + (i - 3) * counts.value("spacing", 0.0f), counts.value("y", 0.0f)},
                           SizeOf(counts)});
        for (int i = 0; i < 3; ++i)
            out.push_back({game.riskButtons[i],
                           {540 + (i - 1) * risk.value("spacing", 0.0f), risk.value("y", 0.0f)},
                           SizeOf(risk)});
        out.push_back({game.halveButton, CentreOf(bet["halve"]), SizeOf(bet["halve"])});
        out.push_back({game.doubleButton, CentreOf(bet["double"]), SizeOf(bet["double"])});
        out.push_back({game.dropButton, CentreOf(bet["drop"]), SizeOf(bet["drop"])});
        return out;
    }
    /// A point on a button's face clear of its label and decorations.
    static Vec2 FacePoint(const Placed& p) { return {p.centre.x - 0.3f * p.size.x, p.centre.y}; }

    testing_support::TempDataDir data;
    std::optional<game::GameAssets> assets;
    json layout;
    engine::Scene scene;
    game::GameScene game;
};

TEST_F(GameRender, TheBoardTheTextsAndTheButtonsAreDrawnWhereTheLayoutPutsThem) {
    const RgbaImage image = Render();
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    const Rgb background = Background();
    EXPECT_GT(Count(image, {540, 960}, {1080, 1920},
                    [&](Rgb p, int, int) { return Distance(p, background) > 24; }),
              1080 * 1920 / 10)
        << "the canvas is mostly empty";

    // Every pin of the 9-slot board, in the pin colour at its place, between the controls and
    // the top bar.
    const Rgb pinColor = ToRgb(game::ColorFrom(layout["board"]["pinColor"], {}));
    const float boardBottom =
        layout["counts"].value("y", 0.0f) + layout["counts"].value("h", 0.0f) / 2;
    const json topPanel = layout["topBar"]["panel"];
    const float boardTop = topPanel.value("y", 0.0f) - topPanel.value("h", 0.0f) / 2;
    int pins = 0;
    for (const auto& object : scene.Objects()) {
        if (object->name.rfind("Pin", 0) != 0 || !object->ActiveInHierarchy() ||
            !object->GetComponent<engine::SpriteRenderer>())
            continue;
        const Vec2 at = game.camera->WorldToCanvas(object->Position());
        EXPECT_LT(Distance(At(image, at), pinColor), 40)
            << object->name << " at " << at.x << ", " << at.y;
        EXPECT_GT(at.y, boardBottom);
        EXPECT_LT(at.y, boardTop);
        ++pins;
    }
    EXPECT_GT(pins, 40) << "the 9-slot board has eight rows of pins";

    // The balance and the bet: white text in their places on their panels.
    for (const json& entry : {layout["topBar"]["balance"], layout["bet"]["amount"]}) {
        const int white = Count(image, CentreOf(entry),
                                {entry.value("maxWidth", 200.0f), entry.value("size", 40.0f)},
                                [](Rgb p, int, int) { return TextWhite(p); });
        EXPECT_GT(white, 400) << "no text at " << entry.dump();
    }

    // Every button shows its face at its place, and stands out from the background there
    // (a locked count that cannot be pressed is dimmed, but its rim and label still show).
    for (const Placed& p : Buttons()) {
        EXPECT_LT(Distance(At(image, FacePoint(p)), Face(*p.button)), 10)
            << p.button->gameObject().name;
        const int standsOut = Count(image, p.centre, p.size,
                                    [&](Rgb c, int, int) { return Distance(c, background) > 12; });
        EXPECT_GT(standsOut, p.size.x * p.size.y / 8) << p.button->gameObject().name;
    }
}

TEST_F(GameRender, TheSelectedRiskWearsItsColourAndTheOthersKeepAStripOfTheirs) {
    const json risk = layout["risk"];
    const char* selected[] = {"low", "mid", "high"};
    for (int chosen = 0; chosen < 3; ++chosen) {
        game.riskButtons[chosen]->Press();
        scene.RunFrames(30);  // the press feedback springs back
        const RgbaImage image = Render();
        for (int i = 0; i < 3; ++i) {
            const Vec2 centre{540 + (i - 1) * risk.value("spacing", 0.0f), risk.value("y", 0.0f)};
            const Rgb face = At(image, {centre.x - 0.3f * risk.value("w", 0.0f), centre.y});
            const std::string sprite = i == chosen ? risk["sprites"].value(selected[i], "")
                                                   : risk["sprites"].value("default", "");
            EXPECT_LT(Distance(face, ToRgb(assets->Sprite(sprite)->fill)), 10)
                << "risk " << i << " with " << chosen;
            if (i == chosen) continue;
            const json& accent = risk["accent"];
            const Rgb strip = At(image, {centre.x, centre.y + accent.value("dy", 0.0f)});
            EXPECT_LT(Distance(strip, ToRgb(assets->Sprite(accent["sprites"][i])->fill)), 10)
                << "risk " << i;
        }
    }
}

TEST_F(GameRender, NineAndFifteenSlotsDrawDifferentBoardsWithEverySlotInItsColour) {
    auto slotsDrawn = [&](const RgbaImage& image, int count) {
        for (int i = 0; i < count; ++i) {
            const XButton& slot = *game.row->xButtons[i];
            // Along a line just under the top of the slot's bucket, above its multiplier, the
            // pixels are the slot's colour.
            engine::Vec3 mid = slot.gameObject().Position();
            mid.y += layout["board"]["bucket"].value("top", 0.0f) -
                     0.015f;  // the bucket's rim, above its label
            const Vec2 left =
                game.camera->WorldToCanvas({mid.x - 0.38f * game.row->xSpace, mid.y, 0});
            const Vec2 right =
                game.camera->WorldToCanvas({mid.x + 0.38f * game.row->xSpace, mid.y, 0});
            const Rgb colour = ToRgb(slot.renderer->color);
            int match = 0, all = 0;
            for (float x = left.x; x < right.x; x += 1, ++all)
                if (Distance(At(image, {x, left.y}), colour) < 16) ++match;
            EXPECT_GT(match * 10, all * 8)
                << count << " slots: slot " << i << " is not drawn in its colour";
        }
    };
    const RgbaImage nine = Render();
    slotsDrawn(nine, 9);

    while (Misc::Constants::GetUnlockRowId() < 7)
        game.counts->RowAdsFinish();  // as if unlocked by ads
    game.countButtons[6]->Press();
    scene.RunFrames(40);  // the camera eases to the new framing
    ASSERT_EQ(game.counts->saveID, 6);
    const RgbaImage fifteen = Render();
    slotsDrawn(fifteen, 15);

    const float top =
        layout["topBar"]["panel"].value("y", 0.0f) - layout["topBar"]["panel"].value("h", 0.0f) / 2;
    const float bottom = layout["counts"].value("y", 0.0f) + layout["counts"].value("h", 0.0f) / 2;
    const int changed =
        Count(nine, {540, (top + bottom) / 2}, {1080, top - bottom}, [&](Rgb p, int x, int y) {
            return Distance(p, At(fifteen, {float(x), float(y)})) > 24;
        });
    EXPECT_GT(changed, 20000) << "the board looks the same with 9 and 15 slots";
    const json panel = layout["topBar"]["panel"];
    EXPECT_EQ(Count(nine, CentreOf(panel), SizeOf(panel),
                    [&](Rgb p, int x, int y) {
                        return Distance(p, At(fifteen, {float(x), float(y)})) > 0;
                    }),
              0)
        << "the top bar moved with the board";
}

TEST_F(GameRender, TheLockOfALockedSlotCountStaysClearOfItsLabel) {
    const RgbaImage shown = Render();
    const json counts = layout["counts"];
    const Vec2 size = SizeOf(counts);
    std::vector<std::string> labels;
    for (auto* button : game.countButtons) {
        labels.push_back(LabelOf(*button).text);
        LabelOf(*button).text.clear();
    }
    const RgbaImage noLabels = Render();
    for (int i = 0; i < 7; ++i) LabelOf(*game.countButtons[i]).text = labels[i];
    engine::Sprite unlocked = *game.counts->lockButton;
    unlocked.icon.clear();
    for (auto* button : game.countButtons)
        if (button->targetGraphic->sprite == game.counts->lockButton)
            button->targetGraphic->sprite = &unlocked;
    const RgbaImage noLocks = Render();

    int locked = 0;
    for (int i = 0; i < 7; ++i) {
        const Vec2 centre{540 + (i - 3) * counts.value("spacing", 0.0f), counts.value("y", 0.0f)};
        auto differs = [](const RgbaImage& a, const RgbaImage& b, int x, int y) {
            return Distance(At(a, {float(x), float(y)}), At(b, {float(x), float(y)})) > 8;
        };
        const int label = Count(shown, centre, size,
                                [&](Rgb, int x, int y) { return differs(shown, noLabels, x, y); });
        const int lock = Count(shown, centre, size,
                               [&](Rgb, int x, int y) { return differs(shown, noLocks, x, y); });
        EXPECT_GT(label, 50) << "count " << i + 9 << " has no label";
        if (lock == 0) continue;
        ++locked;
        // A lock pixel within two pixels of a label pixel counts as touching it.
        const int touching = Count(shown, centre, size, [&](Rgb, int x, int y) {
            if (!differs(shown, noLocks, x, y)) return false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (differs(shown, noLabels, x + dx, y + dy)) return true;
            return false;
        });
        EXPECT_EQ(touching, 0) << "the lock on " << i + 9 << " runs into its label";
    }
    EXPECT_EQ(locked, 4) << "a fresh game shows 12 to 15 slots locked";
}

TEST_F(GameRender, AHugeBalanceShrinksToStayInItsPanelClearOfTheCoin) {
    // The widest short form the game writes: "123,456Googolplex".
    game.wallet->money = BigInt::Parse("123456" + std::string(72, '0'));
    game.wallet->SaveMoney();  // redraws the balance
    scene.RunFrames(1);
    const RgbaImage image = Render();
    const json top = layout["topBar"];
    const json &panel = top["panel"], &coin = top["coin"];
    const float left = coin.value("x", 0.0f) + coin.value("w", 0.0f) / 2;
    const float right = panel.value("x", 0.0f) + panel.value("w", 0.0f) / 2;
    int inside = 0, outside = 0;
    Count(image, CentreOf(panel), {1080, panel.value("h", 0.0f)}, [&](Rgb p, int x, int) {
        if (TextWhite(p)) ++(x > left && x < right ? inside : outside);
        return false;
    });
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0) << "the balance runs over the coin or out of its panel";
}

}  // namespace

namespace {

/// Opens every slot count, as if bought, and shows `count` slots framed as the player sees them.
void ShowCount(game::GameScene& game, engine::Scene& scene, int count) {
    while (Misc::Constants::GetUnlockRowId() < 7) game.counts->RowAdsFinish();
    game.countButtons[count - 9]->Press();
    scene.RunFrames(40);
}

}  // namespace

/// Rows of a rendered string that hold at least half-covered pixels: the glyphs' height as drawn.
int InkRows(TTF_Font* font, const std::string& text) {
    SDL_Surface* drawn =
        font ? TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}) : nullptr;
    if (!drawn) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    int first = -1, last = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] >=
                128) {
                if (first < 0) first = y;
                last = y;
            }
    SDL_FreeSurface(rgba);
    return first < 0 ? 0 : last - first + 1;
}

// Nothing waits for a hover, which a finger cannot give: the mouse and a finger moving over every
// control of the main screen, through the window's own event pump, press nothing, hold nothing
// and change nothing drawn.
TEST_F(GameRender, APointerPassingOverEveryControlChangesNothingDrawn) {
    scene.Frame(0);
    const RgbaImage before = Render();
    int passed = 0;
    for (const auto& object : scene.Objects()) {
        const auto* button = object->GetComponent<engine::Button>();
        if (!button || !object->ActiveInHierarchy()) continue;
        const engine::Vec3 at = object->Position();  // canvas units, y up; the window is half
        SDL_Event mouse{};
        mouse.type = SDL_MOUSEMOTION;
        mouse.motion.x = static_cast<int>(at.x / 2);
        mouse.motion.y = static_cast<int>((1920 - at.y) / 2);
        SDL_Event finger{};
        finger.type = SDL_FINGERMOTION;
        finger.tfinger.x = at.x / 1080;
        finger.tfinger.y = (1920 - at.y) / 1920;
        ASSERT_EQ(SDL_PushEvent(&mouse), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PushEvent(&finger), 1) << SDL_GetError();
        window_->PumpEvents(scene);
        scene.Frame(0);
        EXPECT_EQ(window_->Input().HeldButton(), nullptr) << object->name;
        ++passed;
    }
    ASSERT_GT(passed, 20);
    EXPECT_EQ(engine::ModalLayer::Top(), nullptr) << "no popup opened";
    const RgbaImage after = Render();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i)
        changed += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(changed, 0u) << "bytes drawn differently after the pointer passed";
}

// The gamepad's focus ring frames the focused button: its band shows around DROP and DROP's
// face still shows inside it.
TEST_F(GameRender, TheFocusRingFramesDropWithoutCoveringIt) {
    ASSERT_NE(game.focusRing, nullptr);
    game.focusRing->SetShown(true);
    scene.RunFrames(1);  // the ring takes its place around the focus
    ASSERT_EQ(game.focusRing->Focused(), game.dropButton);
    const RgbaImage image = Render();
    const auto ring = game.focusRing->ring->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(ring, nullptr);
    const auto r = ring->WorldRect();
    const Rgb band = ToRgb(game.focusRing->ring->sprite->border);
    const float inset = game.focusRing->ring->sprite->borderWidth / 2;
    for (const Vec2 at :
         {Vec2{r.x + inset, r.y + r.height / 2}, Vec2{r.x + r.width / 2, r.y + r.height - inset}})
        EXPECT_LT(Distance(At(image, at), band), 40)
            << "the ring's band at " << at.x << ", " << at.y;
    for (const Placed& p : Buttons()) {
        if (p.button != game.dropButton) continue;
        EXPECT_LT(Distance(At(image, FacePoint(p)), Face(*p.button)), 40)
            << "DROP's face shows inside the ring";
    }
}

// In the 540x960 window every multiplier is written out in full ("1000x", never "1K x") with a
// lowercase x, fits inside its bucket and has digits drawn at least 11 pixels tall, at every
// slot count and risk.
TEST_F(GameRender, SlotLabelsAreExactFitTheirBucketsAndStayReadableInTheSmallWindow) {
    const engine::CanvasView window = engine::CanvasView::Fit(540, 960);
    engine::TextCache& texts = window_->Renderer().Texts();
    engine::FontLibrary& fonts = texts.Fonts();
    int smallestAt15 = 1000;
    for (int count = engine::SlotCounts::kMin; count <= engine::SlotCounts::kMax; ++count) {
        if (count != 9) ShowCount(game, scene, count);
        for (int risk = 0; risk < 3; ++risk) {
            game.riskButtons[risk]->Press();
            scene.RunFrames(2);
            const float perWorld =
                window.scale / game.camera->WorldPerCanvasUnit();  // window pixels per world unit
            for (int i = 0; i < count; ++i) {
                XButton& slot = *game.row->xButtons[i];
                const engine::Text& label = *slot.text;
                SCOPED_TRACE(std::to_string(count) + " slots, risk " + std::to_string(risk) + ": " +
                             label.text);
                ASSERT_EQ(label.text, MultiplierLabel(slot.xValue));
                // The size the renderer picks: the label's size, shrunk until its ink fits its
                // width.
                const float scale = std::fabs(label.gameObject().LossyScale().y);
                const float pixelSize = label.fontSize / 100 * perWorld * scale;
                int px = static_cast<int>(std::lround(pixelSize));
                const float limit = label.maxWidth * pixelSize / label.fontSize;
                auto width = [&](int size) {
                    return texts.InkWidth(label.text, size, label.bold, label.condensed);
                };
                if (width(px) > limit) {
                    px = std::max(1, static_cast<int>(std::floor(px * limit / width(px))));
                    while (px > 1 && width(px) > limit) --px;
                }
                const auto* bucket = slot.renderer;
                const float bucketWidth =
                    bucket->size.x * std::fabs(bucket->gameObject().LossyScale().x) * perWorld;
                EXPECT_LE(width(px), bucketWidth) << "the label runs over its bucket";

                // The number in the label's face, the x in a face that has a lowercase x.
                const auto pieces = texts.Pieces(label.text, label.bold, label.condensed, false);
                ASSERT_FALSE(pieces.empty());
                const std::string number = label.text.substr(0, label.text.size() - 1);
                TTF_Font* numberFont =
                    fonts.Get(px, label.bold, label.condensed, false, pieces.front().lower);
                TTF_Font* xFont =
                    fonts.Get(px, label.bold, label.condensed, false, pieces.back().lower);
                EXPECT_EQ(pieces.back().text.back(), 'x');
                const int digits = InkRows(numberFont, number);
                EXPECT_GE(digits, 11) << "the digits are too small to read (" << px << " px face)";
                EXPECT_LT(InkRows(xFont, "x"), digits * 0.85f) << "the x is drawn as a capital";
                if (count == 15) smallestAt15 = std::min(smallestAt15, digits);
            }
        }
    }
    RecordProperty("smallest_digits_px_15_slots_540x960", smallestAt15);
    std::printf("smallest slot label digits at 15 slots in 540x960: %d px tall\n", smallestAt15);
}

// Slots are coloured by their multiplier, not their place: equal values share a colour across
// boards and risks, and a win never shares the colour of a clearly lower value (the losses
// below 1x share the cool end of the ramp on purpose).
TEST_F(GameRender, SlotColoursFollowTheMultiplierOnEveryBoard) {
    std::map<float, Rgb> seen;
    for (int count = engine::SlotCounts::kMin; count <= engine::SlotCounts::kMax; ++count) {
        if (count != 9) ShowCount(game, scene, count);
        for (int risk = 0; risk < 3; ++risk) {
            game.riskButtons[risk]->Press();
            scene.RunFrames(2);
            for (int i = 0; i < count; ++i) {
                const XButton& slot = *game.row->xButtons[i];
                const Rgb colour = ToRgb(slot.renderer->color);
                auto [it, fresh] = seen.emplace(slot.xValue, colour);
                EXPECT_LE(Distance(it->second, colour), 1)
                    << slot.xValue << "x has two colours (" << count << " slots)";
            }
        }
    }
    ASSERT_GT(seen.size(), 10u);
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b) {
            if (b->first >= 1 && b->first >= a->first * 1.9f) {
                EXPECT_GT(Distance(a->second, b->second), 30)
                    << a->first << "x and " << b->first << "x look alike";
            }
        }
}

// Nothing on the canvas covers the board: no button, panel, strip or chip lies over a pin, a
// wall, a trap or a bucket, at every slot count (the window only scales the canvas).
TEST_F(GameRender, NoButtonPanelOrStripCoversTheBoardAtAnyCount) {
    for (int count = engine::SlotCounts::kMin; count <= engine::SlotCounts::kMax; ++count) {
        if (count != 9) ShowCount(game, scene, count);
        scene.RunFrames(2);
        std::vector<Vec2> board;  // canvas points of the board's pieces
        auto add = [&](engine::Vec3 world) { board.push_back(game.camera->WorldToCanvas(world)); };
        for (const auto& object : scene.Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            const auto* shape = object->GetComponent<engine::SpriteRenderer>();
            if (!shape || object->name.rfind("Ball", 0) == 0) continue;
            const engine::Vec3 p = object->Position();
            if (shape->shape == engine::WorldShape::Circle) {
                add(p);
            } else if (shape->shape == engine::WorldShape::Polygon) {
                for (const Vec2& v : shape->polygon) add({p.x + v.x, p.y + v.y, 0});
            } else {
                const float hx = shape->size.x * object->LossyScale().x / 2,
                            hy = shape->size.y * object->LossyScale().y / 2;
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) add({p.x + sx * hx, p.y + sy * hy, 0});
            }
        }
        ASSERT_GT(board.size(), 50u);
        for (const auto& object : scene.Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            const auto* image = object->GetComponent<engine::Image>();
            const auto* rect = object->GetComponent<engine::RectTransform>();
            if (!image || !rect || image->color.a <= 0 ||
                (image->sprite && image->sprite->fill.a <= 0 && image->sprite->border.a <= 0))
                continue;
            const auto r = rect->WorldRect();
            if (r.width >= 1080 && r.height >= 1920)
                continue;  // full-canvas backdrops of hidden layers
            for (const Vec2& p : board)
                EXPECT_FALSE(p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height)
                    << count << " slots: " << object->name << " covers the board at (" << p.x
                    << ", " << p.y << ")";
        }
    }
}

// The two ways a slot count cannot be pressed look apart: a count that is open but waits for the
// falling balls keeps its face, dimmed, and no padlock; a count not unlocked yet wears the dark
// locked face with its padlock. Once the balls land the open count shows plainly again.
TEST_F(GameRender, ACountWaitingForTheBallsLooksApartFromOneNotUnlockedYet) {
    const json counts = layout["counts"];
    auto placed = [&](int i) {
        return Placed{game.countButtons[i],
                      {540 + (i - 3) * counts.value("spacing", 0.0f), counts.value("y", 0.0f)},
                      SizeOf(counts)};
    };
    const Placed open = placed(1), notYet = placed(5);  // 10 slots, 14 slots
    const Rgb openFree = At(Render(), FacePoint(open));

    ASSERT_TRUE(game.dropButton->Press());
    scene.RunFrames(2);
    ASSERT_FALSE(open.button->interactable);
    ASSERT_FALSE(notYet.button->interactable);
    const RgbaImage falling = Render();
    engine::Sprite plain = *game.counts->lockButton;
    plain.icon.clear();
    for (auto* button : game.countButtons)
        if (button->targetGraphic->sprite == game.counts->lockButton)
            button->targetGraphic->sprite = &plain;
    const RgbaImage noPadlocks = Render();
    auto padlockPixels = [&](const Placed& p) {
        return Count(falling, p.centre, p.size, [&](Rgb shown, int x, int y) {
            return Distance(shown, At(noPadlocks, {float(x), float(y)})) > 8;
        });
    };
    EXPECT_EQ(padlockPixels(open), 0) << "a count that only waits for the balls wears a padlock";
    EXPECT_GT(padlockPixels(notYet), 20) << "a count not unlocked yet shows no padlock";
    const Rgb openWaiting = At(falling, FacePoint(open));
    EXPECT_GT(Distance(openWaiting, At(falling, FacePoint(notYet))), 16)
        << "waiting for the balls and not unlocked yet share one face";
    EXPECT_GT(Distance(openWaiting, openFree), 16) << "a count waiting for the balls looks usable";

    scene.RunFor(15.0f);  // the ball lands
    ASSERT_TRUE(open.button->interactable);
    EXPECT_LE(Distance(At(Render(), FacePoint(open)), openFree), 8);
}

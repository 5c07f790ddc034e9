#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Scene.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/render/TextCache.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/GameWindow.hpp"
#include "support/OffscreenWindow.hpp"
#include "support/ScopedEnv.hpp"

using namespace engine;

// Fontconfig leaks a little while it parses its configuration files, once per process; that is
// not ours to free, so the leak checker of the sanitizer build is told to skip it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the sanitizer runtime's hook.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using testing_support::ScopedEnv;

struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(const RgbaImage& image, float canvasX, float canvasY) {
    // Canvas y is up; image rows run top to bottom.
    const std::uint8_t* p =
        image.At(static_cast<int>(canvasX), image.height - 1 - static_cast<int>(canvasY));
    return {p[0], p[1], p[2], p[3]};
}

constexpr Color kBackground{0.1f, 0.1f, 0.1f, 1};

class OffscreenRender : public testing_support::OffscreenWindow<OffscreenRender> {
protected:
    void SetUp() override {
        OffscreenWindow::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = scene.CreateObject("Main Camera");
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 5;  // 192 canvas units per world unit
        camera->background = kBackground;
        Camera::main = camera;
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Camera::main = nullptr;
        OffscreenWindow::TearDown();
    }

    SpriteRenderer& Ball(Vec3 at, float radius, Color color) {
        auto& r = scene.CreateObject("Ball").AddComponent<SpriteRenderer>();
        r.gameObject().localPosition = at;
        r.radius = radius;
        r.color = color;
        return r;
    }
    Image& Panel(Vec2 centre, Vec2 size, Color color, int order = 0) {
        GameObject& o = scene.CreateObject("Panel", canvas);
        o.localPosition = {centre.x, centre.y, 0};
        o.AddComponent<RectTransform>().size = size;
        Image& image = o.AddComponent<Image>();
        image.color = color;
        image.sortingOrder = order;
        return image;
    }
    Text& Label(Vec2 centre, Vec2 size, const std::string& s, float fontSize) {
        GameObject& o = scene.CreateObject("Label", canvas);
        o.localPosition = {centre.x, centre.y, 0};
        o.AddComponent<RectTransform>().size = size;
        Text& text = o.AddComponent<Text>();
        text.text = s;
        text.fontSize = fontSize;
        return text;
    }
    RgbaImage Render() { return window_->CaptureCanvas(scene); }

    Scene scene;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};

/// Pixels brighter than the background inside a canvas rect.
int BrightPixels(const RgbaImage& image, float x0, float y0, float x1, float y1) {
    int count = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            if (PixelAt(image, float(x), float(y)).r > 128) ++count;
    return count;
}

TEST_F(OffscreenRender, WorldShapesLandWhereTheCameraPutsThemWithSoftEdges) {
    Ball({-1, 2, 0}, 0.3f, {1, 0, 0, 1});  // canvas (348, 1344), radius 57.6
    auto& box = scene.CreateObject("Slot").AddComponent<SpriteRenderer>();
    box.shape = WorldShape::Box;
    box.size = {0.6f, 0.4f};
    box.color = {0, 0, 1, 1};
    box.gameObject().localPosition = {1, -2, 0};  // canvas (732, 576)
    auto& hidden = Ball({0, 0, 0}, 0.3f, {0, 1, 0, 1});
    hidden.gameObject().SetActive(false);
    scene.RunFrames(1);

    const RgbaImage image = Render();
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    const Rgba centre = PixelAt(image, 348, 1344);
    EXPECT_GT(centre.r, 250);
    EXPECT_LT(centre.b, 5);
    EXPECT_GT(PixelAt(image, 732, 576).b, 250);
    EXPECT_LT(PixelAt(image, 732 + 70, 576).b, 40) << "box is 115 canvas units wide";
    EXPECT_EQ(PixelAt(image, 540, 960).g, 26) << "an inactive ball is not drawn";
    EXPECT_LT(PixelAt(image, 348 + 62, 1344).r, 40) << "outside the circle";

    // The edge fades over one pixel: somewhere on the row through the centre there is a
    // pixel between background and full red (an opaque edge would jump straight across).
    bool partial = false;
    for (float x = 348 + 55; x < 348 + 60; x += 1) {
        const int r = PixelAt(image, x, 1344).r;
        partial = partial || (r > 40 && r < 230);
    }
    EXPECT_TRUE(partial);
}

// Balls and pins are lit spheres in their own colour: bright upper left, darker lower right,
// a white highlight, a soft edge; a glow fades out from its centre. A crowd of them is one
// draw call of four vertices per disc (eight with the highlight).
TEST_F(OffscreenRender, ShadedDiscsAreLitSpheresInTheirColourAndACrowdIsOneCall) {
    auto& ball = Ball({-1, 2, 0}, 0.3f, {0.9f, 0.2f, 0.2f, 1});  // canvas (348, 1344), radius 57.6
    ball.look = engine::DiscLook::Shaded;
    auto& glow = Ball({1, 2, 0}, 0.4f, {1, 0.8f, 0.2f, 1});  // canvas (732, 1344)
    glow.look = engine::DiscLook::Glow;
    scene.RunFrames(1);
    RgbaImage image = Render();
    const Rgba lit = PixelAt(image, 348 - 20, 1344 + 20),
               shade = PixelAt(image, 348 + 30, 1344 - 30);
    EXPECT_GT(lit.r, shade.r + 40) << "the upper left is lit";
    EXPECT_GT(shade.r, 2 * shade.g) << "the dark side keeps the ball's colour";
    const Rgba spot = PixelAt(image, 348 - 21, 1344 + 24);
    EXPECT_GT(spot.g, 150) << "a white highlight near the lit side";
    EXPECT_LT(PixelAt(image, 348 + 62, 1344).r, 40) << "nothing past the edge";
    const int core = PixelAt(image, 732, 1344).g, mid = PixelAt(image, 732 + 38, 1344).g,
              rim = PixelAt(image, 732 + 74, 1344).g;
    EXPECT_GT(core, mid + 20);
    EXPECT_GT(mid, rim);
    EXPECT_LT(rim, 45);

    for (int i = 0; i < 500; ++i)
        Ball({-2 + 0.008f * i, -1, 0}, 0.05f, {0.3f, 0.9f, 0.4f, 1}).look =
            engine::DiscLook::Shaded;
    scene.RunFrames(1);
    window_->DrawFrame(scene);
    const engine::RenderStats& stats = window_->Renderer().LastFrame();
    EXPECT_LE(stats.vertices, 502u * 8 + 200) << "four vertices a quad";
    EXPECT_LE(stats.drawCalls, 6) << "the discs go to SDL together";
}

// Each face is the wanted family when it is installed; a missing one falls back to DejaVu.
TEST(FontLibrary, PrefersTheGamesFacesAndFallsBackToDejaVu) {
    const std::string fallback = engine::FontLibrary::FirstInstalled(
        {"No Such Face Pinfall:style=Bold", "DejaVu Sans:style=Bold"});
    EXPECT_NE(fallback.find("DejaVuSans-Bold"), std::string::npos) << fallback;
    EXPECT_TRUE(engine::FontLibrary::FirstInstalled({}).empty());
    engine::FontLibrary fonts;
    for (bool display : {false, true})
        for (bool condensed : {false, true})
            for (bool bold : {false, true}) EXPECT_TRUE(fonts.Available(bold, condensed, display));
    const std::string inter =
        engine::FontLibrary::FirstInstalled({"Inter:style=Bold", "DejaVu Sans:style=Bold"});
    if (inter.find("Inter") == std::string::npos) GTEST_SKIP() << "fonts-inter is not installed";
    EXPECT_EQ(fonts.File(true), inter);
    EXPECT_NE(fonts.File(true, true).find("Bebas"), std::string::npos);
    EXPECT_NE(fonts.File(true, false, true).find("Spartan"), std::string::npos);
}

TEST_F(OffscreenRender, UiImagesFollowSortingOrderThenSceneOrderAndDimDisabledButtons) {
    Panel({300, 300}, {200, 200}, {0, 1, 0, 1}, 1);  // drawn on top despite coming first
    Panel({300, 300}, {100, 100}, {1, 0, 0, 1}, 0);
    Panel({700, 300}, {200, 200}, {0, 0, 1, 1});
    Panel({700, 300}, {100, 100}, {1, 1, 1, 1});  // later in scene order: on top
    Image& live = Panel({300, 800}, {200, 100}, {1, 1, 1, 1});
    live.gameObject().AddComponent<Button>().targetGraphic = &live;
    Image& off = Panel({700, 800}, {200, 100}, {1, 1, 1, 1});
    off.gameObject().AddComponent<Button>().interactable = false;  // dims its own image
    Text& offLabel = Label({700, 800}, {200, 100}, "OK", 60);      // and the label on it
    offLabel.gameObject().SetParent(&off.gameObject());
    offLabel.gameObject().localPosition = {0, 0, 0};
    offLabel.color = {1, 0, 0, 1};
    Text& liveLabel = Label({300, 800}, {200, 100}, "OK", 60);
    liveLabel.gameObject().SetParent(&live.gameObject());
    liveLabel.gameObject().localPosition = {0, 0, 0};
    liveLabel.color = {1, 0, 0, 1};
    scene.RunFrames(1);

    const RgbaImage image = Render();
    const Rgba green = PixelAt(image, 300, 300);
    EXPECT_GT(green.g, 250);
    EXPECT_LT(green.r, 5);
    EXPECT_GT(PixelAt(image, 700, 300).r, 250);
    EXPECT_GT(PixelAt(image, 300, 800).r, 250);
    const int dimmed = PixelAt(image, 750, 780).r;  // the face, beside the label
    EXPECT_LT(dimmed, 180);
    EXPECT_GT(dimmed, 60);
    // The labels are red on white: a red pixel has no green. The one on the disabled button is
    // dimmed like its face, the one on the live button is not.
    auto reddest = [&](float cx) {
        int best = 0;
        for (float y = 770; y < 830; ++y)
            for (float x = cx - 40; x < cx + 40; ++x) {
                const Rgba p = PixelAt(image, x, y);
                if (p.g < 20) best = std::max(best, p.r);
            }
        return best;
    };
    EXPECT_GT(reddest(300), 240);
    const int dimmedLabel = reddest(700);
    EXPECT_GT(dimmedLabel, 60);
    EXPECT_LT(dimmedLabel, 180);
}

TEST_F(OffscreenRender, TextStaysInsideItsRectAndEmptyTextDrawsNothing) {
    Text& label = Label({540, 1700}, {600, 120}, "DROP 1234", 80);
    label.color = {1, 1, 1, 1};
    Text& empty = Label({540, 1000}, {600, 120}, "", 80);
    (void)empty;
    scene.RunFrames(1);

    const RgbaImage image = Render();
    // The string at 80 units is about 420 units wide and 60 high, centred in the rect.
    EXPECT_GT(BrightPixels(image, 240, 1640, 840, 1760), 2000);
    EXPECT_EQ(BrightPixels(image, 0, 1500, 1080, 1630), 0);
    EXPECT_EQ(BrightPixels(image, 0, 1770, 1080, 1920), 0);
    EXPECT_EQ(BrightPixels(image, 0, 1640, 300, 1760), 0) << "centred, not left-aligned";
    EXPECT_EQ(BrightPixels(image, 0, 900, 1080, 1100), 0);
}

TEST_F(OffscreenRender, InlineIconsTakeRoomInTheLineAndOutlinesWidenTheGlyphs) {
    Text& plain = Label({540, 1500}, {1000, 120}, "10", 80);
    Text& withIcon = Label({540, 1200}, {1000, 120}, "10<sprite name=gem>", 80);
    Text& outlined = Label({540, 900}, {1000, 120}, "10", 80);
    outlined.outline = {1, 1, 1, 1};
    (void)plain;
    (void)withIcon;
    scene.RunFrames(1);

    const RgbaImage image = Render();
    auto extent = [&](float y) {  // leftmost and rightmost bright columns on the row band
        int lo = 1080, hi = -1;
        for (int x = 0; x < 1080; ++x)
            if (BrightPixels(image, float(x), y - 40, float(x + 1), y + 40) > 0) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        return std::pair{lo, hi};
    };
    const auto [plainLo, plainHi] = extent(1500);
    const auto [iconLo, iconHi] = extent(1200);
    ASSERT_GE(plainHi, 0);
    ASSERT_GE(iconHi, 0);
    EXPECT_GT(iconHi - iconLo, plainHi - plainLo + 50) << "the icon adds about one em";
    EXPECT_GT(BrightPixels(image, 0, 860, 1080, 940), BrightPixels(image, 0, 1460, 1080, 1540));
}

TEST_F(OffscreenRender, TextsLongerThanTheirLimitShrinkToFitAndShortOnesKeepTheirSize) {
    auto extent = [](const RgbaImage& image, float y) {  // bright columns on a row band
        int lo = 1080, hi = -1;
        for (int x = 0; x < 1080; ++x)
            if (BrightPixels(image, float(x), y - 50, float(x + 1), y + 50) > 0)
                lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    Label({540, 1500}, {1000, 120}, "1,234,567,890", 80);
    Text& fitted = Label({540, 1200}, {1000, 120}, "1,234,567,890", 80);
    fitted.maxWidth = 300;
    Text& shortOne = Label({540, 900}, {1000, 120}, "12", 80);
    shortOne.maxWidth = 300;
    Label({540, 600}, {1000, 120}, "12", 80);
    auto& world = scene.CreateObject("SlotLabel").AddComponent<Text>();
    world.text = "1000x";
    world.fontSize = 50;                            // 96 canvas units at this camera
    world.maxWidth = 60;                            // 115 canvas units
    world.gameObject().localPosition = {0, -3, 0};  // canvas y 384
    scene.RunFrames(1);

    const RgbaImage image = Render();
    const auto [freeLo, freeHi] = extent(image, 1500);
    const auto [fitLo, fitHi] = extent(image, 1200);
    EXPECT_GT(freeHi - freeLo, 450) << "without a limit the line keeps its size";
    EXPECT_LE(fitHi - fitLo, 302);
    EXPECT_GT(fitHi - fitLo, 270) << "shrunk just enough, not more";
    EXPECT_NEAR((fitLo + fitHi) / 2.0, 540, 3) << "still centred";
    EXPECT_EQ(extent(image, 900), extent(image, 600)) << "a line within its limit is untouched";
    const auto [worldLo, worldHi] = extent(image, 384);
    EXPECT_LE(worldHi - worldLo, 117);
    EXPECT_GT(worldHi - worldLo, 95);
}

TEST_F(OffscreenRender, ATextChangedBetweenFramesLooksAsIfDrawnFresh) {
    // Each change, made to a label already drawn, must show in the next frame exactly as the
    // same label drawn for the first time (a line kept from the last frame would not).
    auto base = [&](const std::string& name) -> Text& {
        Text& t = Label({540, 960}, {1000, 160}, "WIN 1,234,567<sprite=0>", 70);
        t.gameObject().name = name;
        t.maxWidth = 900;
        return t;
    };
    const std::vector<std::pair<std::string, std::function<void(Text&)>>> changes = {
        {"string", [](Text& t) { t.text = "WIN 7,654,321<sprite=0>"; }},
        {"font size", [](Text& t) { t.fontSize = 84; }},
        {"bold", [](Text& t) { t.bold = true; }},
        {"condensed", [](Text& t) { t.condensed = true; }},
        {"display face", [](Text& t) { t.display = true; }},
        {"colour",
         [](Text& t) {
             t.color = {1, 0.8f, 0.1f, 1};
         }},
        {"outline",
         [](Text& t) {
             t.outline = {0.9f, 0.2f, 0.2f, 1};
         }},
        {"shadow",
         [](Text& t) {
             t.shadow = {0.9f, 0.9f, 0.2f, 1};
         }},
        {"width limit", [](Text& t) { t.maxWidth = 400; }},
        {"rect width",
         [](Text& t) {
             t.gameObject().GetComponent<RectTransform>()->size = {450, 160};
         }},
        {"alignment", [](Text& t) { t.align = TextAlign::Left; }},
        {"icon set", [](Text& t) { t.iconSet = {"gem"}; }},
        {"markup", [](Text& t) { t.text = "<sprite name=gem> 1,234,567"; }},
        {"object scale",
         [](Text& t) {
             t.gameObject().localScale = {1.3f, 1.3f, 1};
         }},
    };
    auto frame = [&] {
        scene.RunFrames(1);
        return Render();
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Text& shown = base("shown");
        const RgbaImage before = frame();
        frame();  // kept from one frame to the next
        change(shown);
        const RgbaImage changed = frame();
        shown.gameObject().SetActive(false);
        Text& fresh = base("fresh");
        change(fresh);
        const RgbaImage expected = frame();
        fresh.gameObject().SetActive(false);
        EXPECT_NE(before.pixels, expected.pixels) << "the change shows";
        EXPECT_TRUE(changed.pixels == expected.pixels) << "drawn as a fresh label would be";
    }
}

TEST_F(OffscreenRender, WorldTextsScaleWithTheCamera) {
    auto& label = scene.CreateObject("SlotLabel").AddComponent<Text>();
    label.text = "x5";
    label.fontSize = 50;  // half a world unit: 96 canvas units at this camera
    scene.RunFrames(1);
    const int near = BrightPixels(Render(), 340, 860, 740, 1060);
    camera->orthographicSize = 10;
    const int far = BrightPixels(Render(), 340, 860, 740, 1060);
    EXPECT_GT(near, 0);
    EXPECT_GT(near, far * 3) << "twice as far away, a quarter of the pixels";
}

// A storm of payout texts in every style (plain, tinted, shadowed, outlined, half faded) costs
// the same calls as one text, and each looks exactly as when it is drawn alone from a fresh
// cache (its image then sits at another place on the page).
TEST_F(OffscreenRender, ACrowdOfTextsOnOnePageIsOneCallAndLooksAsEachAlone) {
    std::vector<Text*> crowd;
    for (int i = 0; i < 40; ++i) {
        const int row = i / 4, column = i % 4;  // four labels a row
        Text& t = Label({140.0f + column * 270.0f, 200.0f + row * 160.0f}, {260, 100},
                        "+$" + std::to_string(i * 37 + 5), 56);
        t.color = std::array<Color, 4>{Color{1, 1, 1, 1}, Color{1, 0.3f, 0.2f, 1},
                                       Color{1, 0.9f, 0.2f, 1}, Color{0.3f, 1, 0.4f, 0.5f}}[i % 4];
        if (i % 2) t.shadow = {0, 0, 0, 0.6f};
        if (i % 4 >= 2) t.outline = {0.1f, 0.1f, 0.4f, 1};
        crowd.push_back(&t);
    }
    scene.RunFrames(1);
    window_->Renderer().Texts().Clear();    // pages left by earlier tests have room here and there
    const RgbaImage firstFrame = Render();  // new strings: each from its own texture
    const int firstCalls = window_->Renderer().LastFrame().drawCalls;
    EXPECT_EQ(window_->Renderer().Texts().Pages(), 0) << "no page is written while the frame draws";
    const RgbaImage all = Render();  // settled onto a page before this frame drew
    ASSERT_EQ(window_->Renderer().Texts().Pages(), 1);
    const int crowdCalls = window_->Renderer().LastFrame().drawCalls;
    EXPECT_GT(firstCalls, crowdCalls);
    EXPECT_TRUE(std::equal(all.pixels.begin(), all.pixels.end(), firstFrame.pixels.begin(),
                           firstFrame.pixels.end()))
        << "a text looks the same from its own texture and from the page";

    for (std::size_t i = 0; i < crowd.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        for (Text* t : crowd) t->gameObject().SetActive(t == crowd[i]);
        window_->Renderer().Texts().Clear();
        const RgbaImage alone = Render();
        if (i == 0) {
            EXPECT_EQ(crowdCalls, window_->Renderer().LastFrame().drawCalls)
                << "forty texts, one call like one text";
        }
        const Vec3 c = crowd[i]->gameObject().Position();
        int inked = 0, differ = 0;
        for (float y = c.y - 75; y < c.y + 75; ++y)
            for (float x = c.x - 130; x < c.x + 130; ++x) {
                const Rgba p = PixelAt(all, x, y), q = PixelAt(alone, x, y),
                           bg = PixelAt(alone, 0, 0);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++differ;
                if (q.r != bg.r || q.g != bg.g || q.b != bg.b) ++inked;
            }
        EXPECT_GT(inked, 300);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(OffscreenRender, FullTextPagesStartAnotherAndTheLeastRecentlyUsedPageIsReused) {
    TextCache cache(window_->NativeRenderer(), {.pageSize = 128, .pages = 2}, 1);
    auto key = [](const std::string& s) { return TextKey{s, 20}; };
    EXPECT_EQ(cache.Get(key("")), nullptr);
    const TextTexture* first = cache.Get(key("k0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(key("k0")), first) << "a second lookup is a hit";
    EXPECT_NE(cache.Get(TextKey{"k0", 20, true}), first) << "bold is an image of its own";
    EXPECT_EQ(cache.Get(TextKey{"k0", 20, false, {255, 0, 0, 255}}), first)
        << "a plain text's colour is tinted, not stored";

    // A new string is drawn from a texture of its own in its first frame, then moves onto a page
    // when the next frame starts; the image handed out stays the same entry.
    EXPECT_EQ(first->page, -1);
    EXPECT_EQ(cache.Pages(), 0);
    EXPECT_EQ(first->source.w, first->pageSize.x);
    cache.NextFrame();
    EXPECT_EQ(cache.Pages(), 1);
    EXPECT_GE(first->page, 0);
    EXPECT_EQ(cache.Get(key("k0")), first);

    // New strings fill the first page, then spill onto a second; none overlaps another.
    std::vector<std::pair<std::string, const TextTexture*>> old;
    for (int i = 1; cache.Pages() < 2 && i < 500; ++i) {
        old.emplace_back("k" + std::to_string(i), cache.Get(key("k" + std::to_string(i))));
        cache.NextFrame();
    }
    ASSERT_EQ(cache.Pages(), 2);
    const int spilled = old.back().second->page, firstPage = first->page;
    EXPECT_NE(spilled, firstPage);
    for (std::size_t i = 0; i < old.size(); ++i) {
        const SDL_Rect& r = old[i].second->source;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 128 && r.y + r.h <= 128) << old[i].first;
        for (std::size_t j = 0; j < i; ++j)
            if (old[j].second->page == old[i].second->page) {
                EXPECT_FALSE(SDL_HasIntersection(&r, &old[j].second->source))
                    << old[i].first << " over " << old[j].first;
            }
    }

    // Next frame: the spilled page is in use again, so new strings empty the other, older page.
    cache.NextFrame();
    const TextTexture* kept = cache.Get(key(old.back().first));
    const long misses = cache.Misses();
    EXPECT_EQ(kept, old.back().second);
    const TextTexture* fresh = nullptr;
    for (int i = 0; i < 500 && (!fresh || fresh->page == spilled); ++i) {
        fresh = cache.Get(key("n" + std::to_string(i)));
        cache.Get(key(old.back().first));
        cache.NextFrame();
    }
    EXPECT_EQ(fresh->page, firstPage) << "the old page is reused";
    EXPECT_EQ(cache.Pages(), 2);
    EXPECT_EQ(cache.Get(key(old.back().first)), kept) << "used every frame: still there";
    const long before = cache.Misses();
    EXPECT_NE(cache.Get(key("k0")), nullptr) << "an evicted string is made again";
    EXPECT_EQ(cache.Misses(), before + 1);
    EXPECT_GT(before, misses);

    // An image larger than a page gets a page of its own size.
    const TextTexture* wide = cache.Get(TextKey{"a line far wider than a page", 40});
    ASSERT_NE(wide, nullptr);
    cache.NextFrame();
    EXPECT_GE(wide->page, 0);
    EXPECT_GT(wide->width, 128);
    EXPECT_EQ(wide->source.w, wide->width);
    EXPECT_GE(wide->pageSize.x, wide->width);
}

TEST_F(OffscreenRender, TextsThatChangeEveryFrameStayWithinThePageLimit) {
    TextCache cache(window_->NativeRenderer(), {.pageSize = 128, .pages = 2}, 1);
    const TextTexture* label = nullptr;
    for (int frame = 0; frame < 2000; ++frame) {
        cache.NextFrame();
        label = cache.Get(TextKey{"SCORE", 20});  // on screen all along
        ASSERT_NE(cache.Get(TextKey{std::to_string(frame * 7919), 20, true}),
                  nullptr);  // a count-up
        ASSERT_NE(label, nullptr);
        ASSERT_LE(cache.Pages(), 3) << "at most one extra page, for one frame";
    }
    cache.NextFrame();
    EXPECT_LE(cache.Pages(), 2);
    EXPECT_LT(cache.Size(), 200u);
    const long misses = cache.Misses();
    EXPECT_EQ(cache.Get(TextKey{"SCORE", 20}), label);
    EXPECT_EQ(cache.Misses(), misses) << "the label that is always shown stays cached";
}

TEST_F(OffscreenRender, ScreenshotRunSavesAPngAndQuitsTheScene) {
    Ball({0, 0, 0}, 0.5f, {1, 0.8f, 0.2f, 1});
    const std::string path = std::string(PINFALL_TEST_BINARY_DIR) + "/render_test_shot.png";
    std::remove(path.c_str());
    EXPECT_EQ(window_->Run(scene, {.screenshotAfterFrames = 3, .screenshotPath = path}), 0);
    EXPECT_EQ(scene.Clock().frameCount, 3);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[0], 0x89);
}

TEST(GameWindowDisplay, WithoutAnyDisplayOpeningFailsWithOneLineThatSuggestsHeadless) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv x11("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    auto opened = GameWindow::Open();
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_NE(opened.error.find("pinfall play --headless"), std::string::npos) << opened.error;
    EXPECT_EQ(opened.error.find('\n'), std::string::npos);
}

}  // namespace

namespace {

// A shot of the window is the window's own pixels at its output size, with the canvas
// letterboxed where the window puts it, not the 1080x1920 canvas scaled.
TEST_F(OffscreenRender, AWindowShotIsWhatTheWindowShowsAtItsOwnSize) {
    Panel({540, 960}, {1080, 1920}, {1, 0, 0, 1});
    Panel({540, 1900}, {1080, 40}, {0, 0, 1, 1});  // a band along the canvas's top edge
    scene.RunFrames(1);
    const RgbaImage shot = window_->CaptureWindow(scene);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_->NativeRenderer(), &w, &h);
    ASSERT_EQ(shot.width, w);
    ASSERT_EQ(shot.height, h);
    const CanvasView& view = window_->OutputView();
    auto at = [&](float canvasX, float canvasY) {
        const Vec2 p = view.ToOutput({canvasX, canvasY});
        const std::uint8_t* px = shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return Rgba{px[0], px[1], px[2], px[3]};
    };
    EXPECT_GT(at(540, 960).r, 240);
    EXPECT_LT(at(540, 960).b, 20);
    EXPECT_GT(at(540, 1905).b, 240) << "the top of the canvas is at the top of the window";
    EXPECT_LT(at(540, 1905).r, 20);
}

}  // namespace

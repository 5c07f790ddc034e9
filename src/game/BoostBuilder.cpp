/*
 * Builds the boost features from ui/boosts.json and leaves pointers to them in built_. BuildBoosts
 * drives it: multiplier lines first, then the jackpot and golden trap marks, then one button with
 * a hidden countdown and a view per boost, and last the links from those views to the UI manager
 * and the bucket row. Pulse is the shared step that gives a shape its beat. The board, the bucket
 * row, the jackpot controller, the UI manager and the safe panel must exist before it runs,
 * because it uses them directly.
 */
#include "game/SceneBuilderParts.hpp"

#include "game/SceneLinks.hpp"

#include "ads/GoldenBallView.hpp"
#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "board/BoostPulse.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/XButtonController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/MotionSetting.hpp"
#include "presentation/UIManager.hpp"

namespace game::scene_build {

namespace {
// Draw orders inside a countdown: glow lowest, clock ring above it, number on top. The number's 7
// also puts it over button labels, which UiText leaves at 5.
constexpr int kGlowOrder = -1, kClockOrder = 1, kCountOrder = 7;
}  // namespace

// The main screen's boost buttons and their countdowns, golden traps, multiplier lines, the
// jackpot; layout and looks from assets/ui/boosts.json.
void Builder::BuildBoosts() {
    const json& ui = Ui("boosts");
    BuildBoostLines(Need<json>(ui, "lines", "ui/boosts.json"));
    built_.row->noRiskColor = NeedColour(ui, "noRiskSlotColor", "ui/boosts.json");
    built_.jackpot->jpColor = NeedColour(ui, "jackpotColor", "ui/boosts.json");
    BuildBoostMarks(ui);

    const json buttons = Need<json>(ui, "buttons", "ui/boosts.json");
    const json button = Need<json>(ui, "button", "ui/boosts.json");
    const json count = Need<json>(ui, "count", "ui/boosts.json");
    const json clock = Need<json>(ui, "clock", "ui/boosts.json");
    const json glow = Need<json>(ui, "glow", "ui/boosts.json");
    const json keys = Need<json>(ui, "keys", "ui/boosts.json");
    GameObject& holder = Object("BoostButtons", safePanel_);
    for (int i = 0; i < kBoostCount; ++i) {
        // A boost with no entry in the list still gets a button: its name becomes "Boost" plus its
        // index, and UiObject places it at its default point, 540 by 960, with the shared button
        // size.
        const json spec = i < static_cast<int>(buttons.size()) ? buttons[i] : json::object();
        const std::string name = spec.value("name", "Boost" + std::to_string(i));
        GameObject& root = UiObject("Boost" + name, &holder, spec,
                                    {Need<float>(button, "w", "ui/boosts.json: button"),
                                     Need<float>(button, "h", "ui/boosts.json: button")});
        // Adding the panel centre back undoes UiObject's subtraction, so this is the button's
        // place in canvas units. With a panel centre x of 540 and a spec x of 200, localPosition.x
        // is -340 and the sum is 200 again.
        const Vec2 rootCentre{safePanelCentre_.x + root.localPosition.x,
                              safePanelCentre_.y + root.localPosition.y};
        // Children are placed by canvas position; these put them relative to the button's centre.
        auto around = [&](const json& part, float dy, const std::string& sprite) {
            json at = part;
            at["x"] = rootCentre.x;
            at["y"] = rootCentre.y + dy;
            if (!sprite.empty()) at["sprite"] = sprite;
            return at;
        };

        // While the boost runs: its number (with the glow and the clock under it, shown with it).
        json countSpec = around(count, Need<float>(count, "dy", "ui/boosts.json: count"), {});
        engine::Text& number = UiText("Count", &root, countSpec);
        number.sortingOrder = kCountOrder;
        GameObject& countObject = number.gameObject();
        const float countDy = Need<float>(count, "dy", "ui/boosts.json: count");
        engine::Image& halo = UiImage("Glow", &countObject,
                                      around(glow, -countDy, spec.value("glow", std::string())));
        halo.sortingOrder = kGlowOrder;
        engine::Image& ring = UiImage("Clock", &countObject,
                                      around(clock, -countDy, spec.value("clock", std::string())));
        ring.sortingOrder = kClockOrder;
        ring.fillMethod = engine::FillMethod::Radial;
        // UiObject offsets children from the panel centre; under Count they are offset from it.
        for (GameObject* part : {&halo.gameObject(), &ring.gameObject()})
            part->localPosition = {0, -countDy, 0};
        // The two offsets cancel: with a dy of 30 the number stands at +30 from the button's
        // centre, and its glow and clock, at -30 from the number, are back on that centre. These
        // assignments replace the positions UiObject worked out.
        countObject.localPosition = {0, countDy, 0};
        countObject.SetActive(false);

        json face = around(button, 0, spec.value("sprite", std::string()));
        face["text"] = spec.value("text", name);
        engine::Button& pressable = UiButton("Button", &root, face, name);
        pressable.gameObject().localPosition = {0, 0, 0};
        // UiButton centres the label on the face, so it is moved here by labelDy. The label is
        // found by its Text component, as UiButton returns only the button.
        for (GameObject* child : pressable.gameObject().Children())
            if (child->GetComponent<engine::Text>())
                child->localPosition = {0, Need<float>(button, "labelDy", "ui/boosts.json: button"),
                                        0};
        built_.boostButtons[i] = &pressable;

        auto wire = [&](auto& view) {
            view.text = &number;
            view.button = &pressable;
            view.textImage = &ring;
        };
        // The position in the buttons list decides which view a boost gets, so the list must keep
        // the order no-risk, golden ball, gates, jackpot. Reordering it would put one boost's name
        // and looks on another's view.
        switch (i) {
            case 0:
                wire(root.AddComponent<NoRiskZoneView>());
                built_.noRiskZoneView = root.GetComponent<NoRiskZoneView>();
                break;
            case 1: wire(root.AddComponent<GoldenBallView>()); break;
            case 2:
                wire(root.AddComponent<MultiplyGatesView>());
                built_.multiplyGatesView = root.GetComponent<MultiplyGatesView>();
                break;
            default:
                wire(root.AddComponent<JackPotView>());
                built_.jackPotView = root.GetComponent<JackPotView>();
                break;
        }
        const std::string key = keys.value(name, std::string());
        // Only a one-character entry binds a key, stored as its character code: "a" gives 97. An
        // absent, empty or longer entry leaves the boost without a key. The handler goes through
        // Press on the same button and holds it by reference, so the button must outlive
        // built_.keys.
        if (key.size() == 1)
            built_.keys.emplace_back(static_cast<int>(key[0]), [&pressable] { pressable.Press(); });
    }
    built_.ui->noRiskZoneView = built_.noRiskZoneView;
    built_.ui->jackPotView = built_.jackPotView;
    built_.ui->multiplyGatesView = built_.multiplyGatesView;
    LinkRowToBoosts(*built_.row, built_.noRiskZoneView, built_.jackPotView, built_.jackpot);
}

// Adds a BoostPulse to the object and fills it from one "pulse" block. The caller passes the
// block's full path as where, so that an error names the exact entry in the file.
void Builder::Pulse(GameObject& o, const json& spec, const char* where) {
    auto& pulse = o.AddComponent<BoostPulse>();
    pulse.period = Need<float>(spec, "period", where);
    // Reads a two-number list into two fields and refuses any other shape. For "scale": [1, 1.2]
    // it sets scaleFrom to 1 and scaleTo to 1.2.
    const auto pair = [&](const char* key, float& a, float& b) {
        const json v = Need<json>(spec, key, where);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw MissingAssetValue(std::string(where) + ": " + key + " is not a pair of numbers");
        a = v[0].get<float>(), b = v[1].get<float>();
    };
    pair("scale", pulse.scaleFrom, pulse.scaleTo);
    pair("alpha", pulse.alphaFrom, pulse.alphaTo);
    // Unlike the two pairs above, this one is not a from and a to: its first number is a scale and
    // its second an alpha.
    pair("steady", pulse.steadyScale, pulse.steadyAlpha);
    // Stored as a function, so the motion setting is looked up on each call and not fixed when the
    // scene is built.
    pulse.still = [] { return Presentation::MotionSetting::Reduced(); };
}

void Builder::BuildBoostMarks(const json& ui) {
    // The jackpot slot: a halo round its bucket and a crown over it, both beating.
    const json mark = Need<json>(ui, "jackpotMark", "ui/boosts.json");
    // The mark is sized from the first bucket, so the row's buckets must be built before this.
    // With no bucket or no renderer the size falls back to board_.xSpace by 0.4.
    const XButton* first = built_.row->xButtons.empty() ? nullptr : built_.row->xButtons[0];
    Vec2 bucket{board_.xSpace, 0.4f};
    if (first && first->renderer) {
        const Vec3 scale = first->renderer->gameObject().LossyScale();
        // The renderer's size is in local units, so the object's overall scale is applied. fabs
        // keeps the result positive for a mirrored object: 0.8 at a scale of -1 still gives 0.8.
        bucket = {first->renderer->size.x * std::fabs(scale.x),
                  first->renderer->size.y * std::fabs(scale.y)};
    }
    GameObject& root = Object("JackpotMark", boardRoot_);
    const json halo = Need<json>(mark, "halo", "ui/boosts.json: jackpotMark");
    GameObject& haloObject = Object("Halo", &root);
    auto& haloShape = haloObject.AddComponent<engine::SpriteRenderer>();
    const float pad = Need<float>(halo, "pad", "ui/boosts.json: jackpotMark.halo");
    haloShape.shape = engine::WorldShape::RoundedBox;
    haloShape.size = {bucket.x + 2 * pad, bucket.y + 2 * pad};
    haloShape.cornerRadius = Need<float>(halo, "corner", "ui/boosts.json: jackpotMark.halo");
    haloShape.color = NeedColour(halo, "color", "ui/boosts.json: jackpotMark.halo");
    haloShape.sortingOrder = kSlotOrder - 1;
    Pulse(haloObject, Need<json>(halo, "pulse", "ui/boosts.json: jackpotMark.halo"),
          "ui/boosts.json: jackpotMark.halo.pulse");

    const json crown = Need<json>(mark, "crown", "ui/boosts.json: jackpotMark");
    // Measured from the mark's centre: half the bucket's height reaches its top edge and dy goes
    // on from there. A height of 0.4 and a dy of 0.1 give 0.3.
    GameObject& crownObject = Object(
        "Crown", &root,
        {0, bucket.y / 2 + Need<float>(crown, "dy", "ui/boosts.json: jackpotMark.crown"), 0});
    const engine::Color gold = NeedColour(crown, "color", "ui/boosts.json: jackpotMark.crown");
    const auto point = [](const json& p, const char* key) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw MissingAssetValue(std::string("ui/boosts.json: jackpotMark.crown.") + key +
                                    ": a point is not a pair of numbers");
        return Vec2{p[0].get<float>(), p[1].get<float>()};
    };
    int part = 0;
    for (const json& points : Need<json>(crown, "parts", "ui/boosts.json: jackpotMark.crown")) {
        std::vector<Vec2> local;
        for (const json& p : points) local.push_back(point(p, "parts"));
        if (local.size() < 3)
            throw MissingAssetValue(
                "ui/boosts.json: jackpotMark.crown.parts: a part needs three points");
        Poly(Object("Part" + std::to_string(part++), &crownObject), local, gold, kLineOrder + 1);
    }
    const engine::Color jewel =
        NeedColour(crown, "jewelColor", "ui/boosts.json: jackpotMark.crown");
    const float jewelRadius =
        Need<float>(crown, "jewelRadius", "ui/boosts.json: jackpotMark.crown");
    for (const json& p : Need<json>(crown, "jewels", "ui/boosts.json: jackpotMark.crown")) {
        const Vec2 at = point(p, "jewels");
        Disc(Object("Jewel", &crownObject, {at.x, at.y, 0}), jewelRadius, jewel, kLineOrder + 2,
             engine::DiscLook::Shaded);
    }
    Pulse(crownObject, Need<json>(crown, "pulse", "ui/boosts.json: jackpotMark.crown"),
          "ui/boosts.json: jackpotMark.crown.pulse");
    // Hidden only after everything under it is built. Halo and crown both hang from this object,
    // so the one pointer given to the jackpot controller reaches them together.
    root.SetActive(false);
    built_.jackpot->mark = &root;

    // A golden trap: a ring round its glow, beating out and fading (every pooled glow has one).
    const json ring = Need<json>(ui, "goldenRing", "ui/boosts.json");
    // The ring goes on the template, so a glow copied from it before this point would have none.
    GameObject& ringObject = Object("Ring", goldenGlowTemplate_);
    auto& ringShape = ringObject.AddComponent<engine::SpriteRenderer>();
    ringShape.shape = engine::WorldShape::Ring;
    ringShape.radius = Need<float>(ring, "radius", "ui/boosts.json: goldenRing");
    ringShape.thickness = Need<float>(ring, "thickness", "ui/boosts.json: goldenRing");
    ringShape.color = NeedColour(ring, "color", "ui/boosts.json: goldenRing");
    ringShape.sortingOrder = kTrapOrder + 1;
    Pulse(ringObject, Need<json>(ring, "pulse", "ui/boosts.json: goldenRing"),
          "ui/boosts.json: goldenRing.pulse");
}

void Builder::BuildBoostLines(const json& look) {
    GameObject* holder = nullptr;
    for (GameObject* child : boardRoot_->Children())
        if (child->name == "XLines") holder = child;
    // Without an XLines object no controller is made, and built_.lines and the game manager's
    // xLineController stay as they were.
    if (!holder) return;
    auto& controller = holder->AddComponent<XLineController>();
    const float thickness = Need<float>(look, "thickness", "ui/boosts.json: lines");
    const engine::Color fullColor = NeedColour(look, "fullColor", "ui/boosts.json: lines");
    const json glow = Need<json>(look, "glow", "ui/boosts.json: lines");
    const engine::Color glowColor = NeedColour(glow, "color", "ui/boosts.json: lines.glow");
    const json post = Need<json>(look, "post", "ui/boosts.json: lines");
    const float postRadius = Need<float>(post, "radius", "ui/boosts.json: lines.post");
    const engine::Color postColor = NeedColour(post, "color", "ui/boosts.json: lines.post");
    // Pairs board entries with scene objects by index, so both must be in the same order. The loop
    // ends with the shorter of the two.
    for (size_t i = 0; i < board_.xLines.size() && i < holder->Children().size(); ++i) {
        GameObject& o = *holder->Children()[i];
        const auto& data = board_.xLines[i];
        auto& line = o.AddComponent<XLine>();
        line.spriteRenderer = o.GetComponent<engine::SpriteRenderer>();
        // The body is drawn thicker than the sensor so the player sees it; the sensor stays as
        // built.
        if (line.spriteRenderer) {
            // thickness counts as a half height here: with a thickness of 0.1 and a sensor half
            // height of 0.04, h is 0.1 and the body is drawn 0.2 tall. A larger sensor half height
            // is used as it is.
            const float w = data.halfWidth, h = std::max(thickness, data.halfHeight);
            line.spriteRenderer->polygon = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        }
        // A gate: a soft glow along the body, beating, and a post at each end (drawing only;
        // the glow is behind the body, the posts over it).
        const float glowHalf = Need<float>(glow, "height", "ui/boosts.json: lines.glow") / 2;
        GameObject& glowObject = Object("Glow", &o);
        Poly(glowObject,
             {{-data.halfWidth, -glowHalf},
              {data.halfWidth, -glowHalf},
              {data.halfWidth, glowHalf},
              {-data.halfWidth, glowHalf}},
             glowColor, kLineOrder - 1);
        Pulse(glowObject, Need<json>(glow, "pulse", "ui/boosts.json: lines.glow"),
              "ui/boosts.json: lines.glow.pulse");
        for (float side : {-1.0f, 1.0f})
            Disc(Object(side < 0 ? "PostLeft" : "PostRight", &o, {side * data.halfWidth, 0, 0}),
                 postRadius, postColor, kLineOrder + 1, engine::DiscLook::Shaded);
        for (GameObject* child : o.Children()) {
            if (child->name == "SpawnLeft") line.spawnPos1 = child;
            if (child->name == "SpawnRight") line.spawnPos2 = child;
        }
        // Set in from the right end: a half width of 1.5 and an inset of 0.3 put the label at x
        // 1.2.
        GameObject& label =
            Object("Label", &o,
                   {data.halfWidth - Need<float>(look, "labelInset", "ui/boosts.json: lines"),
                    Need<float>(look, "labelDy", "ui/boosts.json: lines"), 0});
        auto& text = label.AddComponent<engine::Text>();
        text.fontSize = Need<float>(look, "labelSize", "ui/boosts.json: lines");
        text.color = NeedColour(look, "labelColor", "ui/boosts.json: lines");
        text.outline = NeedColour(look, "labelOutline", "ui/boosts.json: lines");
        text.bold = true;
        text.condensed = look.value("labelCondensed", false);
        text.sortingOrder = kLineOrder + 1;
        line.lineText = &text;
        line.fullColor = fullColor;
        line.fullText = look.value("fullText", line.fullText);
        // Appended in board order, so an index into xLines means the same line as in
        // board_.xLines.
        controller.xLines.push_back(&line);
    }
    built_.gameManager->xLineController = &controller;
    built_.lines = &controller;
}

}  // namespace game::scene_build

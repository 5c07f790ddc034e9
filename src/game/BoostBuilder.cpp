#include "game/SceneBuilderParts.hpp"

#include "game/SceneLinks.hpp"

#include "ads/GoldenBallView.hpp"
#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/XButtonController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/UIManager.hpp"

namespace game::scene_build {

namespace {
constexpr int kGlowOrder = -1, kClockOrder = 1, kCountOrder = 7;
}  // namespace

// The main screen's boost buttons and their countdowns, golden traps, multiplier lines, the
// jackpot; layout and looks from assets/ui/boosts.json.
void Builder::BuildBoosts() {
    const json& ui = Ui("boosts");
    BuildBoostLines(Need<json>(ui, "lines", "ui/boosts.json"));
    built_.row->noRiskColor = NeedColour(ui, "noRiskSlotColor", "ui/boosts.json");
    built_.jackpot->jpColor = NeedColour(ui, "jackpotColor", "ui/boosts.json");

    const json buttons = Need<json>(ui, "buttons", "ui/boosts.json");
    const json button = Need<json>(ui, "button", "ui/boosts.json");
    const json count = Need<json>(ui, "count", "ui/boosts.json");
    const json clock = Need<json>(ui, "clock", "ui/boosts.json");
    const json glow = Need<json>(ui, "glow", "ui/boosts.json");
    const json keys = Need<json>(ui, "keys", "ui/boosts.json");
    GameObject& holder = Object("BoostButtons", safePanel_);
    for (int i = 0; i < kBoostCount; ++i) {
        const json spec = i < static_cast<int>(buttons.size()) ? buttons[i] : json::object();
        const std::string name = spec.value("name", "Boost" + std::to_string(i));
        GameObject& root = UiObject("Boost" + name, &holder, spec,
                                    {Need<float>(button, "w", "ui/boosts.json: button"),
                                     Need<float>(button, "h", "ui/boosts.json: button")});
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
        countObject.localPosition = {0, countDy, 0};
        countObject.SetActive(false);

        json face = around(button, 0, spec.value("sprite", std::string()));
        face["text"] = spec.value("text", name);
        engine::Button& pressable = UiButton("Button", &root, face, name);
        pressable.gameObject().localPosition = {0, 0, 0};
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
        if (key.size() == 1)
            built_.keys.emplace_back(static_cast<int>(key[0]), [&pressable] { pressable.Press(); });
    }
    built_.ui->noRiskZoneView = built_.noRiskZoneView;
    built_.ui->jackPotView = built_.jackPotView;
    built_.ui->multiplyGatesView = built_.multiplyGatesView;
    LinkRowToBoosts(*built_.row, built_.noRiskZoneView, built_.jackPotView, built_.jackpot);
}

void Builder::BuildBoostLines(const json& look) {
    GameObject* holder = nullptr;
    for (GameObject* child : boardRoot_->Children())
        if (child->name == "XLines") holder = child;
    if (!holder) return;
    auto& controller = holder->AddComponent<XLineController>();
    const float thickness = Need<float>(look, "thickness", "ui/boosts.json: lines");
    const engine::Color fullColor = NeedColour(look, "fullColor", "ui/boosts.json: lines");
    for (size_t i = 0; i < board_.xLines.size() && i < holder->Children().size(); ++i) {
        GameObject& o = *holder->Children()[i];
        const auto& data = board_.xLines[i];
        auto& line = o.AddComponent<XLine>();
        line.spriteRenderer = o.GetComponent<engine::SpriteRenderer>();
        // The body is drawn thicker than the sensor so the player sees it; the sensor stays as
        // built.
        if (line.spriteRenderer) {
            const float w = data.halfWidth, h = std::max(thickness, data.halfHeight);
            line.spriteRenderer->polygon = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        }
        for (GameObject* child : o.Children()) {
            if (child->name == "SpawnLeft") line.spawnPos1 = child;
            if (child->name == "SpawnRight") line.spawnPos2 = child;
        }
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
        controller.xLines.push_back(&line);
    }
    built_.gameManager->xLineController = &controller;
    built_.lines = &controller;
}

}  // namespace game::scene_build

#include "game/SceneBuilderParts.hpp"

#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/XSelectViewController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/SafeArea.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace game::scene_build {

GameObject& Builder::UiObject(const std::string& name, GameObject* parent, const json& spec,
                              Vec2 size) {
    const Vec3 at{spec.value("x", 540.0f) - safePanelCentre_.x,
                  spec.value("y", 960.0f) - safePanelCentre_.y, 0};
    GameObject& o = Object(name, parent ? parent : safePanel_, at);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.size = {spec.value("w", size.x), spec.value("h", size.y)};
    return o;
}

engine::Text& Builder::UiText(const std::string& name, GameObject* parent, const json& spec,
                              const std::string& text) {
    GameObject& o = UiObject(name, parent, spec, {400, 80});
    auto& t = o.AddComponent<engine::Text>();
    t.text = spec.value("text", text);
    t.fontSize = spec.value("size", 48.0f);
    t.color = ColorFrom(spec.value("color", json()), {1, 1, 1, 1});
    t.bold = spec.value("bold", false);
    t.outline = ColorFrom(spec.value("outline", json()), t.outline);
    t.shadow = ColorFrom(spec.value("shadow", json()), t.shadow);
    t.maxWidth = spec.value("maxWidth", 0.0f);
    t.display = spec.value("display", false);
    t.condensed = spec.value("condensed", false);
    t.sortingOrder = 5;
    return t;
}

engine::Image& Builder::UiImage(const std::string& name, GameObject* parent, const json& spec) {
    GameObject& o = UiObject(name, parent, spec, {100, 100});
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = assets_.Sprite(spec.value("sprite", std::string()));
    return image;
}

engine::Button& Builder::UiButton(const std::string& name, GameObject* parent, const json& spec,
                                  const std::string& label) {
    engine::Image& image = UiImage(name, parent, spec);
    GameObject& o = image.gameObject();
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    json textSpec = {{"x", safePanelCentre_.x},
                     {"y", safePanelCentre_.y},
                     {"size", spec.value("size", 44.0f)},
                     {"bold", true}};
    for (const char* key : {"color", "outline", "shadow"})
        if (spec.contains(key)) textSpec[key] = spec[key];
    if (spec.contains("labelMaxWidth")) textSpec["maxWidth"] = spec["labelMaxWidth"];
    engine::Text& text = UiText("Label", &o, textSpec, spec.value("text", label));
    text.gameObject().GetComponent<engine::RectTransform>()->size =
        image.gameObject().GetComponent<engine::RectTransform>()->size;
    o.AddComponent<ButtonAnimate>();
    return button;
}

void Builder::BuildCanvas() {
    const json& layout = assets_.layout;
    canvas_ = &Object("Canvas", nullptr, {540, 960, 0});
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>().size = {engine::Screen::kCanvasWidth,
                                                           engine::Screen::kCanvasHeight};
    safePanel_ = &Object("SafePanel", canvas_);
    safePanel_->AddComponent<engine::RectTransform>();
    safePanel_->AddComponent<Misc::SafeArea>();
    const Vec3 centre = safePanel_->Position();
    safePanelCentre_ = {centre.x, centre.y};

    const json payout = layout.value("payout", json::object());
    built_.payoutStart = &UiObject("PayoutStart", nullptr, payout.value("start", json::object()));
    GameObject& payoutEnd = UiObject("PayoutEnd", nullptr, payout.value("end", json::object()));

    const json top = layout.value("topBar", json::object());
    UiImage("TopPanel", nullptr, top.value("panel", json::object()));
    UiImage("Coin", nullptr, top.value("coin", json::object()));
    UiText("BalanceLabel", nullptr, top.value("balanceLabel", json::object()));
    engine::Text& balance = UiText("Balance", nullptr, top.value("balance", json::object()));
    const json warn = top.value("warning", json::object());
    engine::Image& warningImage = UiImage("Warning", nullptr, warn);
    json warnText = {{"x", safePanelCentre_.x},
                     {"y", safePanelCentre_.y},
                     {"size", warn.value("size", 36.0f)},
                     {"bold", true}};
    UiText("Text", &warningImage.gameObject(), warnText, warn.value("text", std::string()));
    warningImage.gameObject().SetActive(false);
    built_.warning = &warningImage.gameObject();

    // Slot-count buttons.
    const json counts = layout.value("counts", json::object());
    GameObject& countRow = Object("CountButtons", safePanel_);
    auto& select = countRow.AddComponent<XSelectViewController>();
    const auto countSprites = counts.value("sprites", json::object());
    select.selectButton = assets_.Sprite(countSprites.value("selected", "count_selected"));
    select.defaultButton = assets_.Sprite(countSprites.value("default", "count_default"));
    select.lockButton = assets_.Sprite(countSprites.value("locked", "count_locked"));
    const auto labels = counts.value("labels", json::array());
    const float spacing = counts.value("spacing", 142.0f);
    for (int i = 0; i < engine::SlotCounts::kCount; ++i) {
        json spec = {{"x", 540.0f + (i - 3) * spacing},
                     {"y", counts.value("y", 392.0f)},
                     {"w", counts.value("w", 128.0f)},
                     {"h", counts.value("h", 96.0f)},
                     {"size", counts.value("size", 44.0f)},
                     {"sprite", countSprites.value("default", "count_default")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (counts.contains(key)) spec[key] = counts[key];
        const std::string label = i < static_cast<int>(labels.size())
                                      ? labels[i].get<std::string>()
                                      : std::to_string(engine::SlotCounts::AtIndex(i));
        engine::Button& button = UiButton("Count" + std::to_string(engine::SlotCounts::AtIndex(i)),
                                          &countRow, spec, label);
        select.xButtons.push_back(&button);
        built_.countButtons[i] = &button;
    }
    built_.counts = &select;
    built_.gameManager->xSelectViewController = &select;
    built_.lock->xSelectViewController = &select;

    // Risk buttons.
    const json risk = layout.value("risk", json::object());
    GameObject& riskRow = Object("RiskButtons", safePanel_);
    auto& riskManager = riskRow.AddComponent<RiskManager>();
    riskManager.xButtonController = built_.row;
    const auto riskSprites = risk.value("sprites", json::object());
    riskManager.defaultSelect = assets_.Sprite(riskSprites.value("default", "risk_default"));
    riskManager.lowSelect = assets_.Sprite(riskSprites.value("low", "risk_low_selected"));
    riskManager.midSelect = assets_.Sprite(riskSprites.value("mid", "risk_mid_selected"));
    riskManager.highSelect = assets_.Sprite(riskSprites.value("high", "risk_high_selected"));
    const auto riskLabels = risk.value("labels", json::array({"LOW", "MID", "HIGH"}));
    for (int i = 0; i < 3; ++i) {
        json spec = {{"x", 540.0f + (i - 1) * risk.value("spacing", 330.0f)},
                     {"y", risk.value("y", 270.0f)},
                     {"w", risk.value("w", 300.0f)},
                     {"h", risk.value("h", 100.0f)},
                     {"size", risk.value("size", 42.0f)},
                     {"sprite", riskSprites.value("default", "risk_default")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (risk.contains(key)) spec[key] = risk[key];
        engine::Button& button =
            UiButton("Risk" + riskLabels[i].get<std::string>(), &riskRow, spec, riskLabels[i]);
        built_.riskButtons[i] = &button;
        // Each risk keeps its colour in view while another is selected: a strip on its face
        // (images draw under texts, so the label stays on top; the selected face is that
        // colour all over).
        const json accent = risk.value("accent", json::object());
        const auto accentSprites = accent.value("sprites", json::array());
        if (i < static_cast<int>(accentSprites.size())) {
            const json at = {{"x", safePanelCentre_.x},
                             {"y", safePanelCentre_.y + accent.value("dy", 0.0f)},
                             {"w", accent.value("w", 0.0f)},
                             {"h", accent.value("h", 0.0f)},
                             {"sprite", accentSprites[i]}};
            UiImage("Accent", &button.gameObject(), at);
        }
    }
    riskManager.lowImage = built_.riskButtons[0]->targetGraphic;
    riskManager.midImage = built_.riskButtons[1]->targetGraphic;
    riskManager.highImage = built_.riskButtons[2]->targetGraphic;
    built_.riskButtons[0]->AddListener([&riskManager] { riskManager.Low(); });
    built_.riskButtons[1]->AddListener([&riskManager] { riskManager.Mid(); });
    built_.riskButtons[2]->AddListener([&riskManager] { riskManager.High(); });
    built_.risk = &riskManager;

    // Bet and drop.
    const json bet = layout.value("bet", json::object());
    GameObject& betRow = Object("BetControls", safePanel_);
    UiImage("BetPanel", &betRow, bet.value("panel", json::object()));
    UiText("BetLabel", &betRow, bet.value("label", json::object()));
    engine::Text& amount = UiText("BetAmount", &betRow, bet.value("amount", json::object()));
    built_.halveButton = &UiButton("Halve", &betRow, bet.value("halve", json::object()), "½");
    built_.doubleButton = &UiButton("Double", &betRow, bet.value("double", json::object()), "×2");
    built_.dropButton = &UiButton("Drop", &betRow, bet.value("drop", json::object()), "DROP");
    auto& shop = betRow.AddComponent<ShopManager>();
    shop.halveButton = built_.halveButton;
    shop.doubleButton = built_.doubleButton;
    shop.buyButton = built_.dropButton;
    shop.moneyText = &balance;
    shop.selectedAmountText = &amount;
    built_.shop = &shop;
    // The bet cannot change under a falling ball; dropping more balls stays open.
    built_.lock->buttonList = {built_.halveButton, built_.doubleButton};

    MoneyManager& wallet = *built_.wallet;
    wallet.shopManager = &shop;
    wallet.start = built_.payoutStart;
    wallet.end = &payoutEnd;
    wallet.warning = built_.warning;
}

}  // namespace game::scene_build

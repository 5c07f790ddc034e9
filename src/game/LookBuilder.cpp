#include "game/SceneBuilderParts.hpp"

#include <algorithm>

#include <SDL.h>

#include "board/XSelectViewController.hpp"
#include "core/Money.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/BetButtonLooks.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/HoldToDrop.hpp"
#include "presentation/PaidMultiplierLabel.hpp"
#include "presentation/StatsView.hpp"

namespace game::scene_build {
namespace {

/// Puts every image and text of a subtree at `order` (texts one above).
void Layer(GameObject& root, int order) {
    if (auto* image = root.GetComponent<engine::Image>()) image->sortingOrder = order;
    if (auto* text = root.GetComponent<engine::Text>()) text->sortingOrder = order + 1;
    for (GameObject* child : root.Children()) Layer(*child, order);
}

}  // namespace

SlotHeat::Ramp Builder::HeatRamp() const {
    SlotHeat::Ramp ramp;
    for (const auto& stop : Need<json>(boardLook_, "heat", "ui/layout.json: board"))
        if (stop.is_array() && stop.size() == 2 && stop[0].is_number())
            ramp.push_back({stop[0].get<float>(), ColorFrom(stop[1])});
    std::sort(ramp.begin(), ramp.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return ramp;
}

PaidMultiplierLabel* Builder::PaidLabel(XButton& slot, const json& spec) {
    if (!slot.text) return nullptr;
    auto& label = slot.gameObject().AddComponent<PaidMultiplierLabel>();
    label.rise = spec.value("rise", label.rise);
    label.seconds = spec.value("seconds", label.seconds);
    GameObject& o = Object("Paid", &slot.gameObject());
    const Vec3 over = slot.text->gameObject().Position();
    o.SetPosition({over.x, over.y + spec.value("dy", 0.3f), over.z});
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize = spec.value("size", 20.0f);  // hundredths of a world unit
    text.color = ColorFrom(spec.value("color", json()), {1, 1, 1, 1});
    text.outline = ColorFrom(spec.value("outline", json()), {0, 0, 0, 0.85f});
    text.bold = true;
    text.sortingOrder = spec.value("order", kFxOrder + 1);
    label.text = &text;
    o.SetActive(false);
    return &label;
}

void Builder::BuildLook() {
    const json& ui = Ui("look");
    BuildBigWin(ui.value("bigWin", json::object()));
    BuildStats(ui.value("stats", json::object()));
    BuildAutoDrop(ui.value("auto", json::object()));

    // Landings tell the big-win banner, the stats and the slot's paid-multiplier label.
    const json paid = ui.value("paidMultiplier", json::object());
    for (XButton* slot : built_.row->xButtons) {
        PaidMultiplierLabel* label = PaidLabel(*slot, paid);
        slot->paid.Subscribe([win = built_.bigWin, stats = built_.stats, label](
                                 XButton& s, const BigInt& value, const BigInt& payout,
                                 float multiplier, bool golden) {
            if (win) win->Landed(s, value, payout, multiplier, golden);
            if (stats) stats->Landed(payout, multiplier);
            if (label) label->Landed(s, multiplier);
        });
    }
    if (built_.stats)
        built_.shop->onDropped = [stats = built_.stats](const BigInt& bet) { stats->Dropped(bet); };

    // DROP takes a lighter press: it is pressed in fast runs.
    if (auto* press = built_.dropButton->gameObject().GetComponent<ButtonAnimate>()) {
        const json light = ui.value("dropPress", json::object());
        press->light = true;
        press->lightPress = {light.value("scale", 0.93f), light.value("down", 0.05f),
                             light.value("back", 0.08f)};
    }

    // ½ and ×2 look unusable where they would not change the bet.
    const json bet = ui.value("betButtons", json::object());
    auto& looks = built_.shop->gameObject().AddComponent<BetButtonLooks>();
    looks.halve = built_.halveButton;
    looks.doubler = built_.doubleButton;
    looks.usable =
        built_.halveButton->targetGraphic ? built_.halveButton->targetGraphic->sprite : nullptr;
    looks.idle = assets_.Sprite(bet.value("idle", std::string("bet_button_idle")));
    looks.labelIdle = ColorFrom(bet.value("idleLabel", json()), looks.labelIdle);
    ShopManager* shop = built_.shop;
    MoneyManager* wallet = built_.wallet;
    looks.bet = [shop] { return shop->selectedAmount; };
    looks.balance = [wallet] { return wallet->GetMoney(); };

    // Staging for screenshots: the stats panel open, a big-win banner as after a 1000x landing.
    built_.openScreen["stats"] = [stats = built_.stats] {
        if (stats && !stats->Open()) stats->Toggle();
    };
    built_.openScreen["bigwin"] = [win = built_.bigWin, row = built_.row, shop = built_.shop] {
        if (!win || row->xButtons.empty()) return;
        XButton& slot = *row->xButtons[row->boxCount];
        win->Landed(slot, shop->selectedAmount,
                    MultiplyWithFixedPoint(shop->selectedAmount, 1000.0f), 1000.0f, false);
    };

    // The selected count keeps its colour while balls fall, marked as busy.
    built_.counts->busyButton =
        assets_.Sprite(ui.value("countBusy", std::string("count_selected_busy")));
}

void Builder::BuildBigWin(const json& spec) {
    GameObject& holder = Object("BigWin", safePanel_);
    auto& view = holder.AddComponent<BigWinView>();
    for (const auto& tier : spec.value("tiers", json::array()))
        view.tiers.push_back({tier.value("multiple", 10.0f),
                              tier.value("title", std::string("BIG WIN")),
                              ColorFrom(tier.value("color", json()))});
    std::sort(view.tiers.begin(), view.tiers.end(),
              [](const auto& a, const auto& b) { return a.multiple < b.multiple; });
    view.countTime = spec.value("countTime", view.countTime);
    view.showTime = spec.value("showTime", view.showTime);
    view.flashTime = spec.value("flashTime", view.flashTime);
    engine::Image& banner = UiImage("Banner", &holder, spec.value("banner", json::object()));
    view.banner = &banner.gameObject();
    const json centre = {{"x", safePanelCentre_.x}, {"y", safePanelCentre_.y}};
    json title = spec.value("title", json::object()), amount = spec.value("amount", json::object());
    title["x"] = safePanelCentre_.x, amount["x"] = safePanelCentre_.x;
    title["y"] = safePanelCentre_.y + title.value("dy", 0.0f),
    amount["y"] = safePanelCentre_.y + amount.value("dy", 0.0f);
    view.title = &UiText("Title", &banner.gameObject(), title);
    view.amount = &UiText("Amount", &banner.gameObject(), amount);
    Layer(banner.gameObject(), spec.value("order", 25));
    view.banner->SetActive(false);

    GameObject& flash = Object("SlotFlash", nullptr);
    Disc(flash, spec.value("flashRadius", 0.45f),
         ColorFrom(spec.value("flashColor", json()), {1, 0.9f, 0.4f, 1}), kFxOrder,
         engine::DiscLook::Glow);
    flash.SetActive(false);
    view.slotFlash = &flash;
    built_.bigWin = &view;
}

void Builder::BuildStats(const json& spec) {
    GameObject& holder = Object("Stats", safePanel_);
    auto& view = holder.AddComponent<StatsView>();
    view.ramp = HeatRamp();
    const json strip = spec.value("strip", json::object());
    const int count = std::max(0, strip.value("count", 8));
    for (int i = 0; i < count; ++i) {
        json at = {{"x", strip.value("x", 900.0f) - i * strip.value("spacing", 60.0f)},
                   {"y", strip.value("y", 1632.0f)},
                   {"w", strip.value("w", 56.0f)},
                   {"h", strip.value("h", 40.0f)},
                   {"sprite", strip.value("sprite", std::string("stats_chip"))}};
        engine::Image& chip = UiImage("Chip" + std::to_string(i), &holder, at);
        json label = strip.value("label", json::object());
        label["x"] = safePanelCentre_.x, label["y"] = safePanelCentre_.y;
        label["w"] = at["w"];
        engine::Text& text = UiText("Text", &chip.gameObject(), label);
        text.maxWidth = at.value("w", 56.0f) - 6;
        view.chips.push_back(&chip);
        view.chipTexts.push_back(&text);
        chip.gameObject().SetActive(false);
    }
    Layer(holder, spec.value("order", 6));

    // The panel's face and texts sit side by side under one switchable object, all placed in
    // canvas positions.
    GameObject& panel = Object("StatsPanel", &holder);
    UiImage("Face", &panel, spec.value("panel", json::object()));
    const json& columns = spec.value("columns", json::array());
    engine::Text** values[] = {&view.drops, &view.staked, &view.paid, &view.biggest, &view.profit};
    for (std::size_t i = 0; i < columns.size() && i < 5; ++i) {
        const json& column = columns[i];
        UiText("Label", &panel, column.value("label", json::object()));
        *values[i] = &UiText("Value", &panel, column.value("value", json::object()));
    }
    Layer(panel, spec.value("panelOrder", 7));
    view.panel = &panel;
    view.profitUp = ColorFrom(spec.value("profitUp", json()), view.profitUp);
    view.profitDown = ColorFrom(spec.value("profitDown", json()), view.profitDown);
    panel.SetActive(false);

    engine::Button& toggle =
        UiButton("StatsButton", &holder, spec.value("button", json::object()), "STATS");
    toggle.AddListener([&view] { view.Toggle(); });
    Layer(toggle.gameObject(), spec.value("order", 6));
    built_.statsButton = &toggle;
    built_.stats = &view;
    const std::string key = spec.value("key", std::string("I"));
    if (SDL_Keycode code = SDL_GetKeyFromName(key.c_str()); code != SDLK_UNKNOWN)
        built_.keys.push_back({static_cast<int>(code), [&view] { view.Toggle(); }});
}

void Builder::BuildAutoDrop(const json& spec) {
    engine::Button& button =
        UiButton("Auto", &built_.shop->gameObject(), spec.value("button", json::object()), "AUTO");
    auto& toggle = button.gameObject().AddComponent<AutoDropToggle>();
    toggle.drop = built_.dropButton;
    toggle.face = button.targetGraphic;
    toggle.offLook = button.targetGraphic ? button.targetGraphic->sprite : nullptr;
    toggle.onLook = assets_.Sprite(spec.value("onSprite", std::string("auto_on")));
    toggle.interval = std::max(0.05f, spec.value("interval", 0.4f));
    MoneyManager* wallet = built_.wallet;
    toggle.canPay = [wallet] { return wallet->GetMoney() > 0; };
    toggle.blocked = [] { return engine::ModalLayer::Top() != nullptr; };
    button.AddListener([&toggle] { toggle.Toggle(); });
    built_.autoButton = &button;
    built_.autoDrop = &toggle;
    const std::string key = spec.value("key", std::string("A"));
    if (SDL_Keycode code = SDL_GetKeyFromName(key.c_str()); code != SDLK_UNKNOWN)
        built_.keys.push_back({static_cast<int>(code), [&button] { button.Press(); }});

    const json hold = spec.value("hold", json::object());
    auto& holder = built_.dropButton->gameObject().AddComponent<HoldToDrop>();
    holder.drop = built_.dropButton;
    holder.delay = std::max(0.0f, hold.value("delay", 0.35f));
    holder.interval = std::max(0.05f, hold.value("interval", 0.15f));
    built_.holdToDrop = &holder;
}

}  // namespace game::scene_build

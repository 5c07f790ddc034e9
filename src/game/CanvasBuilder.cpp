/*
 * Lays out the main screen from ui/layout.json and supplies the helpers that turn a JSON spec into
 * a placed object, text, image or button. BuildCanvas makes the canvas and the safe panel and
 * records the panel's centre, which UiObject subtracts from every position, so that must happen
 * before any helper is used. It then builds the top bar, the count and risk rows and the bet row.
 * The finished buttons and managers go into built_, and the rows are linked to the game manager,
 * lock, bucket row and wallet, which must already exist.
 */
#include "game/SceneBuilderParts.hpp"

#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/XSelectViewController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/BetButtonLooks.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/LowBalanceWarning.hpp"
#include "presentation/SafeArea.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace game::scene_build {

// Specs give positions in canvas units, and the object is placed relative to its parent by taking
// off the panel's centre: x 700 with a centre of 540 becomes 160. That matches the canvas position
// only under a parent standing on the panel's centre. A child of anything else passes the centre
// itself to get an offset of 0, as UiButton does for its label. A missing x or y means 540 or 960,
// and a null parent means the safe panel.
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
    // A text's box is as wide as it may be drawn, when its place gives no width.
    GameObject& o = UiObject(name, parent, spec, {spec.value("maxWidth", 400.0f), 80});
    auto& t = o.AddComponent<engine::Text>();
    // The text argument is only a fallback; a "text" in the spec wins.
    t.text = spec.value("text", text);
    t.fontSize = spec.value("size", 48.0f);
    // ColorFrom gives its second argument for a missing colour, so the fill becomes white while
    // outline and shadow keep the Text component's own values.
    t.color = ColorFrom(spec.value("color", json()), {1, 1, 1, 1});
    t.bold = spec.value("bold", false);
    t.outline = ColorFrom(spec.value("outline", json()), t.outline);
    t.shadow = ColorFrom(spec.value("shadow", json()), t.shadow);
    // Kept apart from the box above: without a maxWidth in the spec the box is 400 wide, but this
    // field is 0.
    t.maxWidth = spec.value("maxWidth", 0.0f);
    t.display = spec.value("display", false);
    t.condensed = spec.value("condensed", false);
    t.sortingOrder = 5;
    return t;
}

engine::Image& Builder::UiImage(const std::string& name, GameObject* parent, const json& spec) {
    GameObject& o = UiObject(name, parent, spec, {100, 100});
    auto& image = o.AddComponent<engine::Image>();
    // Sprite gives the fallback look for an unknown or absent name, so the pointer is never null.
    image.sprite = assets_.Sprite(spec.value("sprite", std::string()));
    return image;
}

// Builds a button from one spec: an image as its face, a Button that targets that image, a centred
// Label child and a ButtonAnimate. The position, size of the box and sprite go to the face, the
// text settings to the label.
engine::Button& Builder::UiButton(const std::string& name, GameObject* parent, const json& spec,
                                  const std::string& label) {
    engine::Image& image = UiImage(name, parent, spec);
    GameObject& o = image.gameObject();
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // The panel centre as a position makes UiObject work out an offset of 0, which centres the
    // label on the face.
    json textSpec = {{"x", safePanelCentre_.x},
                     {"y", safePanelCentre_.y},
                     {"size", spec.value("size", 44.0f)},
                     {"bold", true}};
    for (const char* key : {"color", "outline", "shadow"})
        if (spec.contains(key)) textSpec[key] = spec[key];
    // The label's limit has a separate key in a button's spec and is renamed here to the one
    // UiText reads.
    if (spec.contains("labelMaxWidth")) textSpec["maxWidth"] = spec["labelMaxWidth"];
    engine::Text& text = UiText("Label", &o, textSpec, spec.value("text", label));
    // The label keeps inside the face's border and clear of its rounded corners.
    const Vec2 face = image.gameObject().GetComponent<engine::RectTransform>()->size;
    text.gameObject().GetComponent<engine::RectTransform>()->size =
        image.sprite ? image.sprite->LabelArea(face) : face;
    o.AddComponent<ButtonAnimate>();
    return button;
}

void Builder::BuildCanvas() {
    const json& layout = assets_.layout;
    // The canvas stands at the point UiObject uses as its default, so a spec without x and y lands
    // in its middle.
    canvas_ = &Object("Canvas", nullptr, {540, 960, 0});
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>().size = {engine::Screen::kCanvasWidth,
                                                           engine::Screen::kCanvasHeight};
    safePanel_ = &Object("SafePanel", canvas_);
    safePanel_->AddComponent<engine::RectTransform>();
    safePanel_->AddComponent<Misc::SafeArea>();
    // Must be read before the first UiObject call below, since each one subtracts it.
    const Vec3 centre = safePanel_->Position();
    safePanelCentre_ = {centre.x, centre.y};

    const json payout = Need<json>(layout, "payout", "ui/layout.json");
    built_.payoutStart =
        &UiObject("PayoutStart", nullptr, Need<json>(payout, "start", "ui/layout.json: payout"));
    GameObject& payoutEnd =
        UiObject("PayoutEnd", nullptr, Need<json>(payout, "end", "ui/layout.json: payout"));
    if (auto* view = payoutTemplate_->GetComponent<MoneyAnimateView>()) {
        auto lanesFrom = [&](const char* key) {
            MoneyAnimateView::LaneSet set;
            const json lanes = Need<json>(payout, key, "ui/layout.json: payout");
            // An entry that is not a pair of numbers is left out without an error, so there can be
            // fewer lanes than list entries: [[0, 10], [5]] gives one lane.
            for (const auto& lane : Need<json>(lanes, "offsets", "ui/layout.json: payout.lanes"))
                if (lane.is_array() && lane.size() == 2 && lane[0].is_number() &&
                    lane[1].is_number())
                    set.offsets.push_back({lane[0].get<float>(), lane[1].get<float>(), 0});
            set.maxWidth = Need<float>(lanes, "maxWidth", "ui/layout.json: payout.lanes");
            return set;
        };
        view->lanes->main = lanesFrom("lanes");
        view->lanes->other = lanesFrom("lanesUnderStats");
    }

    // The top bar comes before the bet row because the bet row needs its balance text and the
    // warning it leaves in built_.warning.
    engine::Text& balance = BuildTopBar();
    BuildCountButtons();
    BuildRiskButtons();
    BuildBetRow(balance, payoutEnd);
}

/// The balance with its coin and label, and the low-balance warning that takes the label's
/// place while it shows; gives the balance text for the shop.
engine::Text& Builder::BuildTopBar() {
    const json& layout = assets_.layout;
    const json top = Need<json>(layout, "topBar", "ui/layout.json");
    UiImage("TopPanel", nullptr, Need<json>(top, "panel", "ui/layout.json: topBar"));
    UiImage("Coin", nullptr, Need<json>(top, "coin", "ui/layout.json: topBar"));
    engine::Text& label =
        UiText("BalanceLabel", nullptr, Need<json>(top, "balanceLabel", "ui/layout.json: topBar"));
    engine::Text& balance =
        UiText("Balance", nullptr, Need<json>(top, "balance", "ui/layout.json: topBar"));
    const json warn = Need<json>(top, "warning", "ui/layout.json: topBar");
    engine::Image& warningImage = UiImage("Warning", nullptr, warn);
    json warnText = {{"x", safePanelCentre_.x},
                     {"y", safePanelCentre_.y},
                     {"size", Need<float>(warn, "size", "ui/layout.json: topBar.warning")},
                     {"bold", true}};
    if (warn.contains("color")) warnText["color"] = warn["color"];
    engine::Text& words = UiText("Text", &warningImage.gameObject(), warnText);
    // padding is the total of both sides: a width of 600 and a padding of 40 leave 560 for the
    // words.
    words.maxWidth = Need<float>(warn, "w", "ui/layout.json: topBar.warning") -
                     Need<float>(warn, "padding", "ui/layout.json: topBar.warning");
    // The warning takes the label's place in the panel while it is shown.
    auto& wording = warningImage.gameObject().AddComponent<LowBalanceWarning>();
    wording.text = &words;
    wording.label = &label.gameObject();
    // Two wordings are stored because the right one depends on whether a lower bet is possible;
    // BuildBetRow supplies that test once the shop exists.
    wording.withLowerBet = Need<std::string>(warn, "text", "ui/layout.json: topBar.warning");
    wording.withoutLowerBet =
        Need<std::string>(warn, "textNoLowerBet", "ui/layout.json: topBar.warning");
    words.text = wording.withLowerBet;
    warningImage.gameObject().SetActive(false);
    built_.warning = &warningImage.gameObject();
    return balance;
}

// Makes one button per slot count, in SlotCounts index order, under one XSelectViewController. The
// controller holds the three looks and the button list, and the game manager and the lock both get
// a pointer to it.
void Builder::BuildCountButtons() {
    const json& layout = assets_.layout;
    const json counts = Need<json>(layout, "counts", "ui/layout.json");
    GameObject& countRow = Object("CountButtons", safePanel_);
    auto& select = countRow.AddComponent<XSelectViewController>();
    const auto countSprites = Need<json>(counts, "sprites", "ui/layout.json: counts");
    select.selectButton = assets_.Sprite(
        Need<std::string>(countSprites, "selected", "ui/layout.json: counts.sprites"));
    select.defaultButton = assets_.Sprite(
        Need<std::string>(countSprites, "default", "ui/layout.json: counts.sprites"));
    select.lockButton =
        assets_.Sprite(Need<std::string>(countSprites, "locked", "ui/layout.json: counts.sprites"));
    const auto labels = Need<json>(counts, "labels", "ui/layout.json: counts");
    const float spacing = Need<float>(counts, "spacing", "ui/layout.json: counts");
    for (int i = 0; i < engine::SlotCounts::kCount; ++i) {
        // Index 3 stands at x 540 and the others spread out from it. With a spacing of 130, index
        // 0 is at 150 and index 5 at 800.
        json spec = {{"x", 540.0f + (i - 3) * spacing},
                     {"y", Need<float>(counts, "y", "ui/layout.json: counts")},
                     {"w", Need<float>(counts, "w", "ui/layout.json: counts")},
                     {"h", Need<float>(counts, "h", "ui/layout.json: counts")},
                     {"size", Need<float>(counts, "size", "ui/layout.json: counts")},
                     {"sprite", Need<std::string>(countSprites, "default",
                                                  "ui/layout.json: counts.sprites")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (counts.contains(key)) spec[key] = counts[key];
        // The labels list may be shorter than the row; the slot count itself is then the label.
        const std::string label = i < static_cast<int>(labels.size())
                                      ? labels[i].get<std::string>()
                                      : std::to_string(engine::SlotCounts::AtIndex(i));
        engine::Button& button = UiButton("Count" + std::to_string(engine::SlotCounts::AtIndex(i)),
                                          &countRow, spec, label);
        // Both lists are filled by the same index, so a button's place in xButtons is also its
        // SlotCounts index.
        select.xButtons.push_back(&button);
        built_.countButtons[i] = &button;
    }
    built_.counts = &select;
    built_.gameManager->xSelectViewController = &select;
    built_.lock->xSelectViewController = &select;
}

// Builds the low, mid and high buttons and the RiskManager they call. The index carries the
// meaning: 0 is low, 1 is mid and 2 is high, for labels, accents, images and listeners alike, so
// the lists in the layout must keep that order.
void Builder::BuildRiskButtons() {
    const json& layout = assets_.layout;
    const json risk = Need<json>(layout, "risk", "ui/layout.json");
    GameObject& riskRow = Object("RiskButtons", safePanel_);
    auto& riskManager = riskRow.AddComponent<RiskManager>();
    riskManager.xButtonController = built_.row;
    const auto riskSprites = Need<json>(risk, "sprites", "ui/layout.json: risk");
    riskManager.defaultSelect =
        assets_.Sprite(Need<std::string>(riskSprites, "default", "ui/layout.json: risk.sprites"));
    riskManager.lowSelect =
        assets_.Sprite(Need<std::string>(riskSprites, "low", "ui/layout.json: risk.sprites"));
    riskManager.midSelect =
        assets_.Sprite(Need<std::string>(riskSprites, "mid", "ui/layout.json: risk.sprites"));
    riskManager.highSelect =
        assets_.Sprite(Need<std::string>(riskSprites, "high", "ui/layout.json: risk.sprites"));
    const auto riskLabels = Need<json>(risk, "labels", "ui/layout.json: risk");
    for (int i = 0; i < 3; ++i) {
        json spec = {
            {"x", 540.0f + (i - 1) * Need<float>(risk, "spacing", "ui/layout.json: risk")},
            {"y", Need<float>(risk, "y", "ui/layout.json: risk")},
            {"w", Need<float>(risk, "w", "ui/layout.json: risk")},
            {"h", Need<float>(risk, "h", "ui/layout.json: risk")},
            {"size", Need<float>(risk, "size", "ui/layout.json: risk")},
            {"sprite", Need<std::string>(riskSprites, "default", "ui/layout.json: risk.sprites")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (risk.contains(key)) spec[key] = risk[key];
        // The label is used for the object's name too, so changing it in the layout renames the
        // object. Unlike the count row there is no fallback, so labels needs three strings.
        engine::Button& button =
            UiButton("Risk" + riskLabels[i].get<std::string>(), &riskRow, spec, riskLabels[i]);
        built_.riskButtons[i] = &button;
        // Each risk keeps its colour in view while another is selected: a strip on its face
        // (images draw under texts, so the label stays on top; the selected face is that
        // colour all over).
        const json accent = Need<json>(risk, "accent", "ui/layout.json: risk");
        const auto accentSprites = Need<json>(accent, "sprites", "ui/layout.json: risk.accent");
        // A list with fewer than three sprites leaves the later risks without a strip.
        if (i < static_cast<int>(accentSprites.size())) {
            const json at = {{"x", safePanelCentre_.x},
                             {"y", safePanelCentre_.y +
                                       Need<float>(accent, "dy", "ui/layout.json: risk.accent")},
                             {"w", Need<float>(accent, "w", "ui/layout.json: risk.accent")},
                             {"h", Need<float>(accent, "h", "ui/layout.json: risk.accent")},
                             {"sprite", accentSprites[i]}};
            UiImage("Accent", &button.gameObject(), at);
        }
    }
    // Taken after the loop, when all three buttons exist. targetGraphic is the face image set by
    // UiButton, so the manager gets the faces and not the accent strips.
    riskManager.lowImage = built_.riskButtons[0]->targetGraphic;
    riskManager.midImage = built_.riskButtons[1]->targetGraphic;
    riskManager.highImage = built_.riskButtons[2]->targetGraphic;
    // The listeners hold the manager by reference, so it must live as long as the buttons do.
    built_.riskButtons[0]->AddListener([&riskManager] { riskManager.Low(); });
    built_.riskButtons[1]->AddListener([&riskManager] { riskManager.Mid(); });
    built_.riskButtons[2]->AddListener([&riskManager] { riskManager.High(); });
    built_.risk = &riskManager;
}

/// The bet, its halve and double buttons and DROP, with the shop that runs them and the
/// wallet's links to it.
void Builder::BuildBetRow(engine::Text& balance, GameObject& payoutEnd) {
    const json& layout = assets_.layout;
    const json bet = Need<json>(layout, "bet", "ui/layout.json");
    GameObject& betRow = Object("BetControls", safePanel_);
    UiImage("BetPanel", &betRow, Need<json>(bet, "panel", "ui/layout.json: bet"));
    UiText("BetLabel", &betRow, Need<json>(bet, "label", "ui/layout.json: bet"));
    engine::Text& amount =
        UiText("BetAmount", &betRow, Need<json>(bet, "amount", "ui/layout.json: bet"));
    built_.halveButton =
        &UiButton("Halve", &betRow, Need<json>(bet, "halve", "ui/layout.json: bet"), "½");
    built_.doubleButton =
        &UiButton("Double", &betRow, Need<json>(bet, "double", "ui/layout.json: bet"), "×2");
    built_.dropButton =
        &UiButton("Drop", &betRow, Need<json>(bet, "drop", "ui/layout.json: bet"), "DROP");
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
    if (auto* wording = built_.warning->GetComponent<LowBalanceWarning>())
        wording->lowerBetExists = [&shop, &wallet] {
            return BetButtonLooks::HalvingChanges(shop.selectedAmount, wallet.money);
        };
}

}  // namespace game::scene_build

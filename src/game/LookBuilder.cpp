/*
 * Adds the presentation parts described in ui/look.json to a scene that already has its slot row,
 * shop, wallet, drop button and payout template. BuildLook drives the work: its helpers create
 * objects, fill a component from the JSON and leave its address in built_, and BuildLook then ties
 * those components to the slots' paid events and the shop's callbacks. The order matters, because
 * the callbacks copy pointers out of built_ at the moment they are made. After that a landing
 * travels from the slot straight to banner, stats, tally and label, without the builder. Many
 * counts and times are clamped as they are read, so a negative number in the file becomes a usable
 * one.
 */
#include "game/SceneBuilderParts.hpp"

#include "ads/AdsManager.hpp"

#include <algorithm>

#include <SDL.h>

#include "board/XSelectViewController.hpp"
#include "core/Money.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyAnimateView.hpp"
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
#include "presentation/TableCheckLook.hpp"
#include "presentation/PaidMultiplierLabel.hpp"
#include "presentation/PayoutTally.hpp"
#include "presentation/StatsView.hpp"

namespace game::scene_build {
namespace {

/// Puts every image and text of a subtree at `order` (texts one above).
void Layer(GameObject& root, int order) {
    // Overwrites whatever order the subtree had, at every depth. A part that needs its own order
    // must be layered after its parent, or be attached once the parent has been layered.
    if (auto* image = root.GetComponent<engine::Image>()) image->sortingOrder = order;
    if (auto* text = root.GetComponent<engine::Text>()) text->sortingOrder = order + 1;
    for (GameObject* child : root.Children()) Layer(*child, order);
}

}  // namespace

// Turns the board's "heat" list into [number, colour] stops. An entry of another shape is skipped
// without stopping the build, so the ramp can come out shorter than the list, or empty.
SlotHeat::Ramp Builder::HeatRamp() const {
    SlotHeat::Ramp ramp;
    for (const auto& stop : Need<json>(boardLook_, "heat", "ui/layout.json: board"))
        if (stop.is_array() && stop.size() == 2 && stop[0].is_number())
            ramp.push_back({stop[0].get<float>(), ColorFrom(stop[1])});
    // The file may list its stops in any order: 10, 1, 3 becomes 1, 3, 10.
    std::sort(ramp.begin(), ramp.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return ramp;
}

// Gives one slot its paid-multiplier label. The component sits on the slot itself while its text
// sits on a child that starts switched off, so hiding the text does not switch off the component.
// A slot without a text has nothing to place the label against and gets null, which the landing
// callback in BuildLook checks for.
PaidMultiplierLabel* Builder::PaidLabel(XButton& slot, const json& spec) {
    if (!slot.text) return nullptr;
    auto& label = slot.gameObject().AddComponent<PaidMultiplierLabel>();
    // Optional fields: without them the component's own defaults stay. The size, colours and dy
    // below are read as needed fields instead.
    label.rise = spec.value("rise", label.rise);
    label.seconds = spec.value("seconds", label.seconds);
    GameObject& o = Object("Paid", &slot.gameObject());
    const Vec3 over = slot.text->gameObject().Position();
    o.SetPosition(
        {over.x, over.y + Need<float>(spec, "dy", "ui/look.json: paidMultiplier"), over.z});
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize =
        Need<float>(spec, "size", "ui/look.json: paidMultiplier");  // hundredths of a world unit
    text.color = NeedColour(spec, "color", "ui/look.json: paidMultiplier");
    text.outline = NeedColour(spec, "outline", "ui/look.json: paidMultiplier");
    text.bold = true;
    text.sortingOrder = spec.value("order", kFxOrder + 1);
    label.text = &text;
    o.SetActive(false);
    return &label;
}

// Runs after the board, shop and controls are in built_, since it dereferences the row, the shop,
// the drop button, both bet buttons and the counts without a check.
void Builder::BuildLook() {
    const json& ui = Ui("look");
    BuildBigWin(Need<json>(ui, "bigWin", "ui/look.json"));
    BuildStats(Need<json>(ui, "stats", "ui/look.json"));
    BuildTally(Need<json>(ui, "tally", "ui/look.json"));
    BuildAutoDrop(Need<json>(ui, "auto", "ui/look.json"));
    BuildTableCheckLook(Need<json>(ui, "tableCheck", "ui/look.json"));
    BuildReplay(Ui("replay"));
    BuildPad(Ui("gamepad"));  // last: it finds every key hint on screen

    // Landings tell the big-win banner, the stats and the slot's paid-multiplier label.
    const json paid = Need<json>(ui, "paidMultiplier", "ui/look.json");
    // Only the slots in the row at this moment are wired; a slot added later would get neither a
    // label nor these calls.
    for (XButton* slot : built_.row->xButtons) {
        PaidMultiplierLabel* label = PaidLabel(*slot, paid);
        // The views are captured as pointers by value, so a view still null here stays null for
        // this callback even if built_ changes afterwards. Only the banner is told about the bet
        // value and the golden flag; stats take payout and multiplier, the tally the payout alone.
        slot->paid.Subscribe([win = built_.bigWin, stats = built_.stats, tally = built_.tally,
                              label](XButton& s, const BigInt& value, const BigInt& payout,
                                     float multiplier, bool golden, bool) {
            if (win) win->Landed(s, value, payout, multiplier, golden);
            if (stats) stats->Landed(payout, multiplier);
            if (tally) tally->Landed(payout);
            if (label) label->Landed(s, multiplier);
        });
    }
    // This is an assignment, not a subscription: setting onDropped again elsewhere would replace
    // it, and the stats would then count landings without their drops.
    if (built_.stats)
        built_.shop->onDropped = [stats = built_.stats](const BigInt& bet) { stats->Dropped(bet); };

    // DROP takes a lighter press: it is pressed in fast runs.
    if (auto* press = built_.dropButton->gameObject().GetComponent<ButtonAnimate>()) {
        const json light = Need<json>(ui, "dropPress", "ui/look.json");
        press->light = true;
        // The three numbers are passed by position, so scale, down, back must stay in the order
        // the type expects.
        press->lightPress = {Need<float>(light, "scale", "ui/look.json: dropPress"),
                             Need<float>(light, "down", "ui/look.json: dropPress"),
                             Need<float>(light, "back", "ui/look.json: dropPress")};
    }

    // ½ and ×2 look unusable where they would not change the bet.
    const json bet = Need<json>(ui, "betButtons", "ui/look.json");
    auto& looks = built_.shop->gameObject().AddComponent<BetButtonLooks>();
    looks.halve = built_.halveButton;
    looks.doubler = built_.doubleButton;
    // The halve button's present face serves as the usable look, so it has to be read before the
    // idle sprite is ever put on. It is null when the button has no target graphic.
    looks.usable =
        built_.halveButton->targetGraphic ? built_.halveButton->targetGraphic->sprite : nullptr;
    looks.idle = assets_.Sprite(Need<std::string>(bet, "idle", "ui/look.json: betButtons"));
    looks.labelIdle = NeedColour(bet, "idleLabel", "ui/look.json: betButtons");
    // Copied to locals so that the lambdas below hold the shop and the wallet themselves. Naming
    // built_ inside them would capture the builder and tie them to its lifetime.
    ShopManager* shop = built_.shop;
    MoneyManager* wallet = built_.wallet;
    looks.bet = [shop] { return shop->selectedAmount; };
    looks.balance = [wallet] { return wallet->money; };  // every frame: the number, no wait

    // Staging for screenshots: the stats panel open, a big-win banner as after a 1000x landing.
    built_.openScreen["stats"] = [stats = built_.stats] {
        // Toggle would close a panel that is already open, so it is called only on a closed one
        // and asking twice still leaves it open.
        if (stats && !stats->Open()) stats->Toggle();
    };
    // "bigwin" is the biggest tier; "bigwin-big", "-huge", "-epic" each tier by its place.
    auto stageWin = [win = built_.bigWin, row = built_.row, shop = built_.shop,
                     wallet = built_.wallet](int tier) {
        if (!win || row->xButtons.empty() || win->tiers.empty()) return;
        // Tiers are sorted by rising multiple, so the clamp picks the nearest one there is: with
        // two tiers, a request for 2 stages tier 1. The empty list is turned away above because
        // the clamp's upper bound would be -1.
        tier = std::clamp(tier, 0, static_cast<int>(win->tiers.size()) - 1);
        const float multiple = win->tiers[tier].multiple;
        XButton& slot = *row->xButtons[row->boxCount];
        // The payout is worked out from the bet selected now: a bet of 10 on a tier with multiple
        // 50 stages 500.
        const BigInt payout = MultiplyWithFixedPoint(shop->selectedAmount, multiple);
        wallet->AddMoney(payout, multiple, false);  // the balance counts up to what is stored
        win->Landed(slot, shop->selectedAmount, payout, multiple, false);
    };
    // A number far past the end of the list; the clamp in stageWin brings it down to the last
    // tier, which has the highest multiple.
    built_.openScreen["bigwin"] = [stageWin] { stageWin(1 << 20); };
    // Matched by position to the sorted tiers: index 0 is the lowest multiple, whatever title the
    // file gives it.
    const char* tierNames[] = {"bigwin-big", "bigwin-huge", "bigwin-epic"};
    for (int i = 0; i < 3; ++i) built_.openScreen[tierNames[i]] = [stageWin, i] { stageWin(i); };

    // The selected count keeps its colour while balls fall, marked as busy.
    built_.counts->busyButton = assets_.Sprite(Need<std::string>(ui, "countBusy", "ui/look.json"));
}

// Builds the whole banner up front and switches its parts off; the view gets pointers to them and
// creates nothing here per win. The holder stays active, so the component on it is not switched
// off with its parts.
void Builder::BuildBigWin(const json& spec) {
    GameObject& holder = Object("BigWin", safePanel_);
    auto& view = holder.AddComponent<BigWinView>();
    for (const auto& tier : Need<json>(spec, "tiers", "ui/look.json: bigWin")) {
        BigWinView::Tier t;
        t.multiple = tier.value("multiple", t.multiple);
        t.title = tier.value("title", std::string("BIG WIN"));
        t.color = ColorFrom(tier.value("color", json()));
        // The limits keep a tier usable whatever the file says: dim stays within 0 to 1, a ring
        // count of -3 becomes 0, and showTime is never under 0.1.
        t.dim = std::clamp(Need<float>(tier, "dim", "ui/look.json: bigWin.tiers"), 0.0f, 1.0f);
        t.rings = std::max(0, Need<int>(tier, "rings", "ui/look.json: bigWin.tiers"));
        t.coins = std::max(0, Need<int>(tier, "coins", "ui/look.json: bigWin.tiers"));
        t.countTime = std::max(0.0f, Need<float>(tier, "countTime", "ui/look.json: bigWin.tiers"));
        t.showTime = std::max(0.1f, Need<float>(tier, "showTime", "ui/look.json: bigWin.tiers"));
        t.glowScale = std::max(0.0f, Need<float>(tier, "glowScale", "ui/look.json: bigWin.tiers"));
        view.tiers.push_back(t);
    }
    // BuildLook's staged wins choose a tier by its index and count on this rising order; the file
    // itself may list tiers in any order.
    std::sort(view.tiers.begin(), view.tiers.end(),
              [](const auto& a, const auto& b) { return a.multiple < b.multiple; });
    view.countTime = spec.value("countTime", view.countTime);
    view.showTime = spec.value("showTime", view.showTime);
    view.flashTime = spec.value("flashTime", view.flashTime);
    view.popTime = Need<float>(spec, "popTime", "ui/look.json: bigWin");
    view.fadeTime = Need<float>(spec, "fadeTime", "ui/look.json: bigWin");
    view.ringTime = Need<float>(spec, "ringTime", "ui/look.json: bigWin");
    view.coinTime = Need<float>(spec, "coinTime", "ui/look.json: bigWin");
    view.reducedDim = Need<float>(spec, "reducedDim", "ui/look.json: bigWin");
    const int order = Need<int>(spec, "order", "ui/look.json: bigWin");

    // Over the board and under every control: the dim.
    view.dim = &UiImage("Dim", &holder, Need<json>(spec, "dim", "ui/look.json: bigWin"));
    view.dim->sortingOrder = Need<int>(spec, "dimOrder", "ui/look.json: bigWin");
    view.dim->gameObject().SetActive(false);
    // Behind the banner, over the board and under the controls: the glow, the rays and the
    // rings, all centred on the banner.
    const json bannerAt = Need<json>(spec, "banner", "ui/look.json: bigWin");
    const int glowOrder = Need<int>(spec, "glowOrder", "ui/look.json: bigWin");
    // Works on a copy of the look, because x and y are replaced by the banner's own position (540,
    // 960 when the banner gives none). Any position written in the glow, ray or ring entries is
    // therefore ignored.
    auto behind = [&](const std::string& name, const json& look) {
        json at = look;
        at["x"] = bannerAt.value("x", 540.0f);
        at["y"] = bannerAt.value("y", 960.0f);
        engine::Image& image = UiImage(name, &holder, at);
        image.sortingOrder = glowOrder;  // made in drawing order: glow, rays, rings
        image.gameObject().SetActive(false);
        return &image;
    };
    // These calls must keep their order: the images share one sorting order, so the order they are
    // made in decides which lies over which.
    view.glow = behind("Glow", Need<json>(spec, "glow", "ui/look.json: bigWin"));
    int n = 0;
    for (const auto& ray : Need<json>(spec, "rays", "ui/look.json: bigWin"))
        view.rays.push_back(behind("Ray" + std::to_string(n++), ray));
    // The tiers share one set of rings and coins, sized for the neediest tier. Tiers asking for 1,
    // 2 and 4 rings and 0, 8 and 20 coins lead to 4 rings and 20 coins.
    int rings = 0, coins = 0;
    for (const auto& t : view.tiers)
        rings = std::max(rings, t.rings), coins = std::max(coins, t.coins);
    const json ring = Need<json>(spec, "ring", "ui/look.json: bigWin");
    for (int i = 0; i < rings; ++i) view.rings.push_back(behind("Ring" + std::to_string(i), ring));
    // Out from behind the banner and over the balance panel: the coins that fly into its coin.
    json coin = Need<json>(spec, "coin", "ui/look.json: bigWin");
    // As with the glow, a position in the coin entry is overridden: the coins start at the banner.
    coin["x"] = bannerAt.value("x", 540.0f);
    coin["y"] = bannerAt.value("y", 960.0f);
    for (int i = 0; i < coins; ++i) {
        engine::Image& c = UiImage("Coin" + std::to_string(i), &holder, coin);
        c.sortingOrder = Need<int>(spec, "coinOrder", "ui/look.json: bigWin");
        c.gameObject().SetActive(false);
        view.coins.push_back(&c.gameObject());
    }
    // Looked up by name, so the balance panel's coin must already be under safePanel_ and keep
    // that name. The flying coins made above carry a number, as in "Coin0".
    view.coinTarget = safePanel_->FindChild("Coin");
    view.balanceText = built_.shop->moneyText;
    view.balance = [wallet = built_.wallet] { return wallet->GetMoney(); };

    engine::Image& banner =
        UiImage("Banner", &holder, Need<json>(spec, "banner", "ui/look.json: bigWin"));
    view.banner = &banner.gameObject();
    const json centre = {{"x", safePanelCentre_.x}, {"y", safePanelCentre_.y}};
    json title = Need<json>(spec, "title", "ui/look.json: bigWin"),
         amount = Need<json>(spec, "amount", "ui/look.json: bigWin");
    // The texts are placed from the panel's centre, not from the banner's x and y: with a centre y
    // of 960 and a dy of 40, the title gets y 1000. Any x or y in their entries is replaced.
    title["x"] = safePanelCentre_.x, amount["x"] = safePanelCentre_.x;
    title["y"] = safePanelCentre_.y + Need<float>(title, "dy", "ui/look.json: bigWin.title"),
    amount["y"] = safePanelCentre_.y + Need<float>(amount, "dy", "ui/look.json: bigWin.amount");
    view.title = &UiText("Title", &banner.gameObject(), title);
    view.amount = &UiText("Amount", &banner.gameObject(), amount);
    // Comes after both texts are attached, so that one call puts the banner image at order and the
    // title and amount one above it.
    Layer(banner.gameObject(), order);
    view.banner->SetActive(false);

    // Made without a parent, unlike the other banner parts, so switching the BigWin holder off
    // would not hide it.
    GameObject& flash = Object("SlotFlash", nullptr);
    Disc(flash, Need<float>(spec, "flashRadius", "ui/look.json: bigWin"),
         NeedColour(spec, "flashColor", "ui/look.json: bigWin"), kFxOrder, engine::DiscLook::Glow);
    flash.SetActive(false);
    view.slotFlash = &flash;
    built_.bigWin = &view;
}

// Builds the strip of recent chips, the panel and the button that opens it. The order of the steps
// carries the layering: each group is layered before the next one is attached to the holder.
void Builder::BuildStats(const json& spec) {
    GameObject& holder = Object("Stats", safePanel_);
    auto& view = holder.AddComponent<StatsView>();
    view.ramp = HeatRamp();
    const json strip = Need<json>(spec, "strip", "ui/look.json: stats");
    // A negative count becomes 0 and leaves the strip empty.
    const int count = std::max(0, Need<int>(strip, "count", "ui/look.json: stats.strip"));
    for (int i = 0; i < count; ++i) {
        // Chips run from right to left: with x 900 and spacing 70 they stand at 900, 830 and 760,
        // and chip 0 is the rightmost.
        json at = {{"x", Need<float>(strip, "x", "ui/look.json: stats.strip") -
                             i * Need<float>(strip, "spacing", "ui/look.json: stats.strip")},
                   {"y", Need<float>(strip, "y", "ui/look.json: stats.strip")},
                   {"w", Need<float>(strip, "w", "ui/look.json: stats.strip")},
                   {"h", Need<float>(strip, "h", "ui/look.json: stats.strip")},
                   {"sprite", Need<std::string>(strip, "sprite", "ui/look.json: stats.strip")}};
        engine::Image& chip = UiImage("Chip" + std::to_string(i), &holder, at);
        json label = Need<json>(strip, "label", "ui/look.json: stats.strip");
        // Each label gets the same x and y, the panel's centre, whichever chip it hangs under;
        // only its parent differs.
        label["x"] = safePanelCentre_.x, label["y"] = safePanelCentre_.y;
        label["w"] = at["w"];
        engine::Text& text = UiText("Text", &chip.gameObject(), label);
        // Leaves 6 units of the chip's width free: a chip 56 wide holds text up to 50.
        text.maxWidth = at.value("w", 56.0f) - 6;
        view.chips.push_back(&chip);
        view.chipTexts.push_back(&text);
        chip.gameObject().SetActive(false);
    }
    // Done while the holder has only chips under it. Moved below the panel, this call would pull
    // the panel down to the strip's order and undo panelOrder.
    Layer(holder, Need<int>(spec, "order", "ui/look.json: stats"));

    // The panel's face and texts sit side by side under one switchable object, all placed in
    // canvas positions.
    GameObject& panel = Object("StatsPanel", &holder);
    UiImage("Face", &panel, Need<json>(spec, "panel", "ui/look.json: stats"));
    const json& columns = Need<json>(spec, "columns", "ui/look.json: stats");
    // Columns are matched by position, not by name: the first in the file shows drops, the fifth
    // profit. Swapping entries in the JSON swaps the numbers under the labels. Columns past the
    // fifth are ignored, and with fewer the remaining pointers are not set here.
    engine::Text** values[] = {&view.drops, &view.staked, &view.paid, &view.biggest, &view.profit};
    for (std::size_t i = 0; i < columns.size() && i < 5; ++i) {
        const json& column = columns[i];
        UiText("Label", &panel, column.value("label", json::object()));
        *values[i] = &UiText("Value", &panel, column.value("value", json::object()));
    }
    Layer(panel, Need<int>(spec, "panelOrder", "ui/look.json: stats"));
    view.panel = &panel;
    view.profitUp = NeedColour(spec, "profitUp", "ui/look.json: stats");
    view.profitDown = NeedColour(spec, "profitDown", "ui/look.json: stats");
    panel.SetActive(false);

    engine::Button& toggle = UiButton("StatsButton", &holder,
                                      Need<json>(spec, "button", "ui/look.json: stats"), "STATS");
    // Capturing a reference this way refers to the component itself, not to the local name, so the
    // listener stays valid after this method returns, for as long as the component lives. The
    // other [&view], [&toggle], [&button] and [&look] captures rely on the same rule.
    toggle.AddListener([&view] { view.Toggle(); });
    Layer(toggle.gameObject(), Need<int>(spec, "order", "ui/look.json: stats"));
    built_.statsButton = &toggle;
    built_.stats = &view;
    // The open panel takes the payouts' row: they pop in the lanes under it meanwhile.
    if (auto* payouts = payoutTemplate_->GetComponent<MoneyAnimateView>())
        payouts->lanes->useOther = [&view] { return view.Open(); };
    const std::string key = Need<std::string>(spec, "key", "ui/look.json: stats");
    // SDL answers SDLK_UNKNOWN for a name it does not know. No shortcut is added then, and the
    // panel still opens from its button.
    if (SDL_Keycode code = SDL_GetKeyFromName(key.c_str()); code != SDLK_UNKNOWN)
        built_.keys.push_back({static_cast<int>(code), [&view] { view.Toggle(); }});
}

void Builder::BuildTally(const json& spec) {
    GameObject& holder = Object("Tally", safePanel_);
    auto& tally = holder.AddComponent<PayoutTally>();
    // The quiet time cannot fall below 0.05, while a fade of 0 is allowed. minCount is at least 1,
    // so 0 or a negative number in the file acts as 1.
    tally.quiet = std::max(0.05f, Need<float>(spec, "quiet", "ui/look.json: tally"));
    tally.fade = std::max(0.0f, Need<float>(spec, "fade", "ui/look.json: tally"));
    tally.minCount = std::max(1, Need<int>(spec, "minCount", "ui/look.json: tally"));
    // The tally's entry doubles as its text's look: position, size and colours stand beside quiet,
    // fade and minCount in one object.
    tally.text = &UiText("Text", &holder, spec);
    // Only the text is switched off; the holder with the component stays active.
    tally.text->gameObject().SetActive(false);
    built_.tally = &tally;
}

// Sets up both ways of dropping repeatedly, the AUTO button and holding DROP. Both are pointed at
// the same drop button.
void Builder::BuildAutoDrop(const json& spec) {
    engine::Button& button = UiButton("Auto", &built_.shop->gameObject(),
                                      Need<json>(spec, "button", "ui/look.json: auto"), "AUTO");
    auto& toggle = button.gameObject().AddComponent<AutoDropToggle>();
    toggle.drop = built_.dropButton;
    toggle.face = button.targetGraphic;
    // The face the button has now becomes its off look, so this must be read before the toggle
    // first shows onLook.
    toggle.offLook = button.targetGraphic ? button.targetGraphic->sprite : nullptr;
    toggle.onLook = assets_.Sprite(Need<std::string>(spec, "onSprite", "ui/look.json: auto"));
    // The floor of 0.05 keeps a zero or negative interval out of the toggle; if the interval is in
    // seconds, that is 20 drops a second at most.
    toggle.interval = std::max(0.05f, Need<float>(spec, "interval", "ui/look.json: auto"));
    MoneyManager* wallet = built_.wallet;
    // Asks only whether any money is left; the size of the bet plays no part here.
    toggle.canPay = [wallet] { return wallet->money > 0; };
    // Asked afresh at each call, so a modal opened while AUTO is on counts from then on.
    toggle.blocked = [] { return engine::ModalLayer::Top() != nullptr; };
    button.AddListener([&toggle] { toggle.Toggle(); });
    built_.autoButton = &button;
    built_.autoDrop = &toggle;
    // Ads may be absent from a build of the scene, hence the check.
    if (built_.ads) built_.ads->autoDrop = &toggle;  // an automatic offer waits while AUTO drops
    const std::string key = Need<std::string>(spec, "key", "ui/look.json: auto");
    // The key presses the button instead of calling Toggle, so it takes the button's own path,
    // unlike the stats key, which toggles the view directly.
    if (SDL_Keycode code = SDL_GetKeyFromName(key.c_str()); code != SDLK_UNKNOWN)
        built_.keys.push_back({static_cast<int>(code), [&button] { button.Press(); }});

    const json hold = Need<json>(spec, "hold", "ui/look.json: auto");
    auto& holder = built_.dropButton->gameObject().AddComponent<HoldToDrop>();
    holder.drop = built_.dropButton;
    // A delay of 0 is allowed, but the interval keeps the same 0.05 floor as AUTO.
    holder.delay = std::max(0.0f, Need<float>(hold, "delay", "ui/look.json: auto.hold"));
    holder.interval = std::max(0.05f, Need<float>(hold, "interval", "ui/look.json: auto.hold"));
    built_.holdToDrop = &holder;
}

// DROP while the tables are checked on a build's first start: the shop refuses the drop, this
// says why.
void Builder::BuildTableCheckLook(const json& spec) {
    const char* where = "ui/look.json: tableCheck";
    engine::Button& drop = *built_.dropButton;
    auto& look = drop.gameObject().AddComponent<TableCheckLook>();
    look.face = drop.targetGraphic;
    // Only direct children are searched and the first one with a text wins, so a second text added
    // before it under DROP would take over the message.
    for (GameObject* child : drop.gameObject().Children())
        if (auto* text = child->GetComponent<engine::Text>()) {
            look.label = text;
            break;
        }
    look.text = Need<std::string>(spec, "text", where);
    look.tint = NeedColour(spec, "tint", where);
    look.delay = std::max(0.0f, Need<float>(spec, "delay", where));
    ShopManager* shop = built_.shop;
    // The flag is read through the shop at each call, so the look follows the check as it ends; a
    // copy taken here would stay at its first value.
    look.waiting = [shop] { return shop->tablesPending; };
    // The shop calls this when it refuses a drop. The look lives on the drop button's object, so
    // that object must last as long as the shop can call it.
    shop->onTablesPending = [&look] { look.Refused(); };
    built_.tableCheckLook = &look;
}

}  // namespace game::scene_build

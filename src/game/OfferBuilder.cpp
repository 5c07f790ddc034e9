/*
 * Builds the ad offers of the main screen from ui/offers.json: three popups on one shared frame, a
 * separate house ad card and the ad marks on the boost buttons. BuildOffers is the entry and
 * stores AdsManager in built_ first, because the boost and gem builders hang their popups on it.
 * OfferPopup makes the common popup and returns references to its parts, which each popup's
 * builder then wires into its own component. Handlers run after the builder is gone, so they
 * capture scene objects and plain values, not the builder.
 */
#include "game/SceneBuilderParts.hpp"

#include "game/SceneLinks.hpp"

#include <SDL2/SDL_keyboard.h>

#include "ads/AdsEnabledObject.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/ControllerAnalytics.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "ads/RowAdsPopUp.hpp"
#include "ads/TicketView.hpp"
#include "board/XSelectViewController.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/Log.hpp"
#include "platform/Tween.hpp"
#include "platform/kit/AdServiceHost.hpp"
#include "platform/kit/HouseAdCard.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/UIManager.hpp"

namespace game::scene_build {
namespace {

// A missing key and a value that is not an object both give the same shared empty object, so
// callers can chain lookups and apply defaults without checking. The result refers into `from` and
// is no copy, so `from` has to outlive it.
const json& Part(const json& from, const char* key) {
    static const json empty = json::object();
    const auto it = from.find(key);
    return it != from.end() && it->is_object() ? *it : empty;
}

/// An SDL key code from its name in the data ("Return", "T"); 0 when it names no key.
int KeyNamed(const json& keys, const char* action, const char* fallback) {
    // The fallback stands in for an absent action, not for a bad name: "T" gives 116, the code of
    // a lower-case t, while an unknown name logs a warning and gives 0. Callers test for 0 before
    // they bind, so a typo turns off one key and leaves its button working.
    const std::string name = keys.value(action, std::string(fallback));
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN)
        engine::Log::Warning("ui/offers.json: \"" + name + "\" names no key; the " + action +
                             " key is off");
    return key == SDLK_UNKNOWN ? 0 : static_cast<int>(key);
}

}  // namespace

// With order 50 the images go to 50 and the texts to 51, so a label lies above its own face. It
// reaches the children that exist at the time of the call, so it has to run after the last one is
// added.
void Builder::OfferLayer(GameObject& root, int order) {
    for (auto* image : root.GetComponentsInChildren<engine::Image>()) image->sortingOrder = order;
    for (auto* text : root.GetComponentsInChildren<engine::Text>()) text->sortingOrder = order + 1;
}

// `close` is an out parameter: the button comes back without a listener, since the frame does not
// know which popup it will serve. The root is still active on return; OfferPopup switches it off.
GameObject& Builder::OfferFrame(const std::string& name, const json& frame,
                                engine::Button*& close) {
    // The root sits at the panel's centre, so its children take canvas positions as they stand.
    GameObject& root =
        UiObject(name, nullptr, {{"x", safePanelCentre_.x}, {"y", safePanelCentre_.y}},
                 {engine::Screen::kCanvasWidth, engine::Screen::kCanvasHeight});
    root.AddComponent<engine::ModalLayer>();
    UiImage("Backdrop", &root, Part(frame, "backdrop")).raycastTarget =
        true;  // the game below takes no press
    UiImage("Panel", &root, Part(frame, "panel")).raycastTarget = true;
    engine::Image& face = UiImage("Close", &root, Part(frame, "close"));
    close = &face.gameObject().AddComponent<engine::Button>();
    close->targetGraphic = &face;
    face.gameObject().AddComponent<ButtonAnimate>();
    return root;
}

engine::Text* Builder::OfferTickets(GameObject& parent, const json& frame) {
    engine::Text& count = UiText("Tickets", &parent, Part(frame, "tickets"), "0");
    count.gameObject().AddComponent<TicketView>().ticketText = &count;
    return &count;
}

// The three member pointers say what the watch, ticket and close controls run, so popup classes
// need no common base or method names: AdsPopUp closes with PopUpClose, RowAdsPopUp with Close.
// The returned parts refer to objects of the scene, so a handler may keep such a reference after
// the struct itself has gone out of scope.
template <class Popup>
Builder::OfferParts<Popup> Builder::OfferPopup(const json& ui, const OfferLook& look,
                                               void (Popup::*watch)(), void (Popup::*ticket)(),
                                               void (Popup::*close)()) {
    const json& frame = Part(ui, "frame");
    const json& data = Part(ui, look.entry);
    const std::string where = std::string("ui/offers.json: ") + look.entry;
    engine::Button* closeButton = nullptr;
    GameObject& root = OfferFrame(look.name, frame, closeButton);
    root.SetActive(false);  // before the popup's component: it acts when it opens
    Popup& popup = root.AddComponent<Popup>();
    engine::Image* glow = nullptr;
    // Stays null for a look without a glow sprite, as with the row and gem popups. The glow shares
    // the icon's place and is created before it; OfferLayer later gives both the same order, so
    // the order of creation is what remains to tell them apart.
    if (look.glowSprite) {
        glow = &UiImage("Glow", &root, Part(frame, "icon"));
        glow->sprite = assets_.Sprite(look.glowSprite);
    }
    engine::Image& icon = UiImage("Icon", &root, Part(frame, "icon"));
    // The boost popup passes false, as one popup serves several boosts and carries an icon for
    // each in PopUps. For the others the icon is fixed, and the entry has to name it.
    if (look.iconFromEntry)
        icon.sprite = assets_.Sprite(Need<std::string>(data, "icon", where.c_str()));
    engine::Text& title = UiText("Title", &root, Part(frame, "title"));
    // Place and text are chosen separately. The boost popup uses the frame's "desc" place and
    // starts empty, the row popup uses the same place with its entry's "desc" as the text, and the
    // gem offer starts empty in a place of its own, its entry's "text".
    engine::Text& line = UiText(
        look.lineName, &root, look.linePlace ? Part(data, look.linePlace) : Part(frame, "desc"),
        look.lineText ? Need<std::string>(data, look.lineText, where.c_str()) : std::string());
    engine::Button& watchButton = UiButton("Watch", &root, Part(frame, "watch"), "WATCH AD");
    engine::Button& ticketButton = UiButton("Ticket", &root, Part(frame, "ticket"), "USE TICKET");
    OfferTickets(root, frame);
    engine::Text& hintText = UiText("Hint", &root, Part(frame, "hint"));
    auto& hint = hintText.gameObject().AddComponent<NoticeLine>();
    hint.text = &hintText;
    // Copied from the text UiText has just set, so it has to follow that call: it keeps the
    // layout's own wording apart from the messages that Say puts in the line.
    hint.resting = hintText.text;
    watchButton.AddListener([&popup, watch] { (popup.*watch)(); });
    ticketButton.AddListener([&popup, ticket] { (popup.*ticket)(); });
    closeButton->AddListener([&popup, close] { (popup.*close)(); });
    auto& layer = *root.GetComponent<engine::ModalLayer>();
    // The layer's own way of closing runs the same method as the close button, so the popup's
    // state is wound up alike whichever one is used.
    layer.onClose = [&popup, close] { (popup.*close)(); };
    layer.firstFocus = &watchButton;
    // Taken as a copy because it moves out with the parts: BuildGemOffer reads one more key from
    // it.
    json keys = Need<json>(ui, "keys", "ui/offers.json");
    // The key presses the button and does not call the popup's method itself, so both ways in
    // share the button's behaviour. Being bound on the layer, it belongs to this popup and not to
    // the main screen.
    if (int key = KeyNamed(keys, "watch", "Return"))
        layer.keys[key] = [&watchButton] { watchButton.Press(); };
    if (int key = KeyNamed(keys, "ticket", "T"))
        layer.keys[key] = [&ticketButton] { ticketButton.Press(); };
    // Comes after the last child is made, as OfferLayer sets the order of what is already there.
    OfferLayer(root, Need<int>(ui, "popupOrder", "ui/offers.json"));
    return {popup, root, glow, icon, title, line, watchButton, ticketButton, hint, std::move(keys)};
}

void Builder::BuildBoostPopup(const json& ui, GameObject&) {
    const json& data = Part(ui, "boostPopup");
    const auto parts =
        OfferPopup(ui, {"BoostPopup", "boostPopup", "offer_glow", false, "Desc", nullptr, nullptr},
                   &AdsPopUp::ClickAds, &AdsPopUp::SkipIt, &AdsPopUp::PopUpClose);
    AdsPopUp& popup = parts.popup;
    popup.iconImage = &parts.icon;
    popup.title = &parts.title;
    popup.desc = &parts.line;
    popup.watchButton = &parts.watch;
    popup.ticketButton = &parts.ticket;
    popup.unavailableDesc = Need<std::string>(data, "unavailable", "ui/offers.json: boostPopup");
    const std::string noTickets =
        Need<std::string>(Part(ui, "frame"), "noTickets", "ui/offers.json: frame");
    // Two reasons can refuse the ticket, and they are told apart when it happens: if the open
    // boost could be granted, what is lacking is a ticket, otherwise the boost itself is
    // unavailable. The hint is captured through the part's reference, so it names the component
    // and not the local `parts`.
    parts.ticket.onRefused = [&popup, &hint = parts.hint, noTickets] {
        hint.Say(AdsManager::CanGrant(popup.openType) ? noTickets : popup.unavailableDesc);
    };
    const json& boostFaces = Need<json>(Ui("boosts"), "buttons", "ui/boosts.json");
    for (const auto& e : Need<json>(data, "entries", "ui/offers.json: boostPopup")) {
        const auto kind = AdsKinds::FromDataName(e.value("type", std::string()));
        if (!kind) {
            engine::Log::Warning("ui/offers.json: a boost popup entry names no boost (" +
                                 e.value("type", std::string()) + ")");
            continue;
        }
        // One name per boost: its popup's title is its button's label.
        const json& face = static_cast<std::size_t>(*kind) < boostFaces.size()
                               ? boostFaces[static_cast<std::size_t>(*kind)]
                               : json::object();
        popup.PopUps.push_back({*kind, assets_.Sprite(e.value("icon", std::string())),
                                face.value("text", e.value("title", std::string())),
                                e.value("desc", std::string())});
    }
    // Each trigger pops the icon in and lights the plate behind it in the boost's colour.
    auto& animator = parts.root.AddComponent<engine::Animator>();
    engine::GameObject* icon = &parts.icon.gameObject();
    // Used without a null check in the clips below, which holds because this popup's look names a
    // glow sprite.
    engine::Image* glowImage = parts.glow;
    for (const auto& [trigger, clip] : Part(data, "animations").items()) {
        const float from = clip.value("from", 0.6f), seconds = clip.value("seconds", 0.35f);
        const engine::Color colour = ColorFrom(clip.value("glow", json()), {1, 1, 1, 1});
        engine::Scene* scene = &scene_;  // the builder is gone by the time a trigger plays
        animator.clips[trigger] = [scene, icon, glowImage, from, seconds, colour](GameObject&) {
            // The scale is set back first, so a trigger that plays again starts small and not from
            // the size left by the last one. By default the icon grows from 0.6 to 1 in 0.35
            // seconds, and OutBack carries it a little past 1 before it settles.
            icon->localScale = {from, from, 1};
            scene->Tweens().Scale(*icon, {1, 1, 1}, seconds)->SetEase(engine::Ease::OutBack);
            glowImage->color = colour;
        };
    }
    popup.animator = &animator;
    built_.boostPopup = &popup;
    built_.ads->adsPopUp = &popup;
}

void Builder::BuildRowPopup(const json& ui) {
    const auto parts =
        OfferPopup(ui, {"RowPopup", "rowPopup", nullptr, true, "Desc", nullptr, "desc"},
                   &RowAdsPopUp::AdsClick, &RowAdsPopUp::SkipIt, &RowAdsPopUp::Close);
    RowAdsPopUp& popup = parts.popup;
    popup.title = &parts.title;
    // Without a "title" in the data the format the component came with stays in place.
    popup.titleFormat = Part(ui, "rowPopup").value("title", popup.titleFormat);
    popup.ticketButton = &parts.ticket;
    parts.ticket.onRefused =
        [&hint = parts.hint,
         noTickets = Need<std::string>(Part(ui, "frame"), "noTickets", "ui/offers.json: frame")] {
            hint.Say(noTickets);
        };
    built_.rowPopup = &popup;
    // The counts take the popup's root object, while built_ takes its component. built_.counts is
    // used unchecked, so it has to be set before the offers are built.
    built_.counts->rowAdsPupUp = &parts.root;
}

void Builder::BuildGemOffer(const json& ui) {
    const json& data = Part(ui, "gemPopup");
    const auto parts = OfferPopup(
        ui, {"GemOffer", "gemPopup", nullptr, true, "Offer", "text", nullptr},
        &GemsOfferedPopUp::AdsClick, &GemsOfferedPopUp::SkipIt, &GemsOfferedPopUp::Close);
    GemsOfferedPopUp& popup = parts.popup;
    popup.title = &parts.title;
    popup.titleAuto = Need<std::string>(data, "titleAuto", "ui/offers.json: gemPopup");
    popup.titleDefault = Need<std::string>(data, "titleDefault", "ui/offers.json: gemPopup");
    popup.gemText = &parts.line;
    popup.multiButton = &parts.ticket;
    // The button's own face is handed over along with the two sprites below, so the popup can swap
    // the look of the ticket button between usable and refused.
    popup.multiButtonImage = parts.ticket.targetGraphic;
    popup.skipIt =
        assets_.Sprite(Need<std::string>(data, "ticketFace", "ui/offers.json: gemPopup"));
    popup.skipItOff =
        assets_.Sprite(Need<std::string>(data, "ticketFaceOff", "ui/offers.json: gemPopup"));
    // The ticket cannot refill a wallet that ran dry; elsewhere it needs a ticket to spend.
    parts.ticket.onRefused =
        [&popup, &hint = parts.hint,
         noTickets = Need<std::string>(Part(ui, "frame"), "noTickets", "ui/offers.json: frame"),
         emptyWallet = Need<std::string>(data, "ticketRefused", "ui/offers.json: gemPopup")] {
            hint.Say(popup.isAuto ? emptyWallet : noTickets);
        };
    built_.gemOffer = &popup;
    built_.ads->gemsOfferedPopUp = &popup;
    built_.ui->gemsOffered = &popup;
    LinkEmptyWallet(*built_.shop, popup);
    const json& keys = parts.keys;

    // The way to the offer on request: a small "+" on the coin of the balance.
    engine::Image& face = UiImage("GemOfferButton", nullptr, Part(ui, "gemButton"));
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &face;
    face.gameObject().AddComponent<ButtonAnimate>();
    button.AddListener([&popup] { popup.OpenDefault(); });
    built_.gemButton = &button;
    // Goes into the scene's keys and not the popup's layer, since it has to work while the popup
    // is closed. It presses the "+" button, so key and click open the offer the same way.
    if (int key = KeyNamed(keys, "gemOffer", "G"))
        built_.keys.emplace_back(key, [&button] { button.Press(); });
}

void Builder::BuildHouseAd(const json& ui, GameObject& managers) {
    const json& data = Part(ui, "houseAd");
    GameObject& root =
        UiObject("HouseAd", nullptr, {{"x", safePanelCentre_.x}, {"y", safePanelCentre_.y}},
                 {engine::Screen::kCanvasWidth, engine::Screen::kCanvasHeight});
    auto& layer = root.AddComponent<engine::ModalLayer>();
    auto& card = root.AddComponent<engine::HouseAdCard>();
    UiImage("Backdrop", &root, Part(data, "backdrop")).raycastTarget = true;
    UiImage("Card", &root, Part(data, "card")).raycastTarget = true;
    engine::Image& badge = UiImage("Badge", &root, Part(data, "badge"));
    // Positions are canvas positions counted from the panel's centre, so giving the centre itself
    // means no offset: the label lands in the middle of the badge, its parent.
    json badgeText = {{"x", safePanelCentre_.x},
                      {"y", safePanelCentre_.y},
                      {"size", Part(data, "badge").value("size", 32.0f)},
                      {"bold", true}};
    UiText("Label", &badge.gameObject(), badgeText,
           Part(data, "badge").value("text", std::string()));
    UiText("Brand", &root, Part(data, "brand"));
    UiText("Tagline", &root, Part(data, "tagline"));
    UiImage("RingBack", &root, Part(data, "ringBack"));
    card.clock = &UiImage("Ring", &root, Part(data, "ring"));
    card.clock->fillMethod = engine::FillMethod::Radial;
    card.countdown = &UiText("Countdown", &root, Part(data, "countdown"));
    card.reward = &UiText("Reward", &root, Part(data, "reward"));
    UiText("Hint", &root, Part(data, "hint"));
    engine::Image& face = UiImage("Close", &root, Part(data, "close"));
    card.closeButton = &face.gameObject().AddComponent<engine::Button>();
    card.closeButton->targetGraphic = &face;
    face.gameObject().AddComponent<ButtonAnimate>();
    card.closeButton->AddListener([&card] { card.Close(); });
    layer.onClose = [&card] { card.Close(); };
    card.rewardPrefix = data.value("rewardPrefix", card.rewardPrefix);
    // The reward in the player's words: the count an unlock opens, the coins an offer pays.
    GemsOfferedPopUp* gems = built_.gemOffer;
    // Runs when a card needs its reward line, so the unlock level and the gem amount are those of
    // that moment. Each blank is replaced once, at its first place: "Get {count} slots" with a
    // count of 12 becomes "Get 12 slots". A line without the blank, or with another id, comes back
    // unchanged, and {amount} stays as written when there is no gem offer.
    card.fillReward = [gems](const std::string& id, const std::string& line) {
        std::string text = line;
        auto fill = [&text](const std::string& blank, const std::string& value) {
            if (const auto at = text.find(blank); at != std::string::npos)
                text.replace(at, blank.size(), value);
        };
        if (id == AdsKinds::Id(AdsType::Row))
            fill("{count}",
                 std::to_string(engine::SlotCounts::AtIndex(XSelectViewController::UnlockLevel())));
        if (id == AdsKinds::Id(AdsType::Gem) && gems)
            fill("{amount}", MoneyManager::FormatMoney(gems->rewardedValue));
        return text;
    };
    // Entries that are not strings are skipped, so such an id keeps whatever name the card already
    // had.
    for (const auto& [id, name] : Part(data, "rewards").items())
        if (name.is_string()) card.rewardNames[id] = name.get<std::string>();
    OfferLayer(root, Need<int>(ui, "cardOrder", "ui/offers.json"));
    root.SetActive(false);
    built_.houseAd = &card;
    Object("AdService", &managers).AddComponent<engine::AdServiceHost>().card = &card;
}

// The main screen's ads, the boost and row popups, the gem offer, ticket counters, revenue
// reporting; layout and looks from assets/ui/offers.json.
void Builder::BuildOffers() {
    const json& ui = Ui("offers");
    // Reuses the scene's Managers object when there is one, so that a second is not made.
    GameObject* managers = scene_.FindObject("Managers");
    if (!managers) managers = &Object("Managers", nullptr);
    auto& ads = Object("Ads", managers).AddComponent<AdsManager>();
    ads.noRiskZone = built_.noRiskZoneView;
    ads.jackPotView = built_.jackPotView;
    ads.multiplyGatesView = built_.multiplyGatesView;
    ads.xSelectViewController = built_.counts;
    // A negative wait in the data counts as 0.
    ads.quietSeconds = std::max(
        0.0f, Need<float>(Part(ui, "autoOffer"), "quietSeconds", "ui/offers.json: autoOffer"));
    built_.ads = &ads;
    built_.analytics = &Object("Analytics", managers).AddComponent<ControllerAnalytics>();

    // built_.ads has to be set by now, as the boost and gem builders write to it unchecked. The
    // house ad follows the gem offer because it copies the built_.gemOffer pointer, which would
    // still be null if the two were swapped.
    BuildBoostPopup(ui, *managers);
    BuildRowPopup(ui);
    BuildGemOffer(ui);
    BuildHouseAd(ui, *managers);

    // The four boost buttons open their offer; a small play mark on each says it is an ad's
    // reward, shown only while ads are switched on.
    const json& badge = Part(ui, "adBadge");
    for (int i = 0; i < kBoostCount; ++i) {
        engine::Button* button = built_.boostButtons[i];
        if (!button) continue;  // the boosts are not in this build of the scene
        // `i` is captured by value, so each button keeps its own boost after the loop has moved
        // on.
        button->AddListener([&ads, i] { ads.OpenBoost(kAdsKinds[i].type); });
        auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        const Vec2 size = rect ? rect->size : Vec2{100, 100};
        // dx and dy are shares of the button's size, not pixels: on a button 200 wide, a dx of 0.4
        // puts the mark 80 to the right of its centre. A button without a RectTransform is taken
        // as 100 by 100. w and h are used as they stand.
        const json at = {{"x", safePanelCentre_.x +
                                   Need<float>(badge, "dx", "ui/offers.json: adBadge") * size.x},
                         {"y", safePanelCentre_.y +
                                   Need<float>(badge, "dy", "ui/offers.json: adBadge") * size.y},
                         {"w", Need<float>(badge, "w", "ui/offers.json: adBadge")},
                         {"h", Need<float>(badge, "h", "ui/offers.json: adBadge")},
                         {"sprite", Need<std::string>(badge, "sprite", "ui/offers.json: adBadge")}};
        engine::Image& mark = UiImage("AdBadge", &button->gameObject(), at);
        // One above the button's face, so the face cannot cover the mark; a button without a
        // target graphic gives 1.
        mark.sortingOrder = button->targetGraphic ? button->targetGraphic->sortingOrder + 1 : 1;
        mark.gameObject().AddComponent<AdsEnabledObject>();
    }
}

}  // namespace game::scene_build

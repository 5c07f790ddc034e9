/*
 * Builds the game's overlay screens and notices from the "screens" layout and records them in
 * built_ for the rest of the game. BuildScreens makes the common parent first, runs one builder
 * per screen, then adds the main buttons, keys and named openers. Most builders take a hidden
 * modal root from ScreenRoot, fill it, and call Raise last. Order matters: the rank popup needs
 * the leaderboard, and the privacy panel needs the settings. The wallet, slot counts and shop in
 * built_ must be set beforehand, because the builders write callbacks or pointers into them.
 */
#include <SDL_keyboard.h>

#include "game/SceneBuilderParts.hpp"

#include "core/BigInt.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/RankPopUpController.hpp"
#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/kit/PrivacyView.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/SupportView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/Screen.hpp"
#include "board/XSelectViewController.hpp"
#include "economy/ShopManager.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/QuitConfirm.hpp"
#include "presentation/SettingsView.hpp"
#include "presentation/UnsavedNotice.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace game::scene_build {
namespace {

/// The key a screen's layout names ("L", "Return", "Space"); 0 with a log line when unknown.
int KeyOf(const json& spec, const std::string& where) {
    const std::string name = spec.value("key", std::string());
    // A missing key is allowed and stays silent; only a name SDL doesn't know is logged.
    if (name.empty()) return 0;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // SDLK_UNKNOWN is 0, so after the log line an unknown name returns the same 0 as a missing
    // one, and callers need a single test.
    if (key == SDLK_UNKNOWN)
        engine::Log::Error("ui/screens.json: " + where + " names the unknown key \"" + name + "\"");
    return static_cast<int>(key);
}

// A "keys" array takes precedence over a single "key": when the array is present, even empty,
// "key" is not read. Names that resolve to 0 are dropped, so the result holds usable key codes
// only.
std::vector<int> KeysOf(const json& spec, const std::string& where) {
    std::vector<int> keys;
    if (spec.contains("keys") && spec["keys"].is_array()) {
        for (const auto& name : spec["keys"])
            if (int key = KeyOf(
                    json{{"key", name.is_string() ? name.get<std::string>() : std::string("?")}},
                    where))
                keys.push_back(key);
    } else if (int key = KeyOf(spec, where)) {
        keys.push_back(key);
    }
    return keys;
}

// Gives each key of the entry its own copy of the handler. Binding a key the layer already has
// replaces the earlier handler, so the last Bind wins.
void Bind(engine::ModalLayer& layer, const json& spec, const std::string& where,
          const std::function<void()>& handler) {
    for (int key : KeysOf(spec, where)) layer.keys[key] = handler;
}

/// Lifts a screen's images and texts above the main screen's (its texts draw at 5) and above
/// screens opened before it, keeping images under texts inside the screen.
void Raise(GameObject& object, int base) {
    // The base is added to the present order, so relative layering survives: with base 100, an
    // image at 1 and a text at 5 become 101 and 105. Call it once per screen and after the last
    // child is made; a second call would add the base again, and later children would stay low.
    if (auto* image = object.GetComponent<engine::Image>()) image->sortingOrder += base;
    if (auto* text = object.GetComponent<engine::Text>()) text->sortingOrder += base;
    for (GameObject* child : object.Children()) Raise(*child, base);
}

// Anything but "left" or "right", including a missing or misspelt value, centres the text.
void AlignFrom(engine::Text& text, const json& spec) {
    const std::string align = spec.value("align", std::string("center"));
    text.align = align == "left"    ? engine::TextAlign::Left
                 : align == "right" ? engine::TextAlign::Right
                                    : engine::TextAlign::Center;
}

// A missing or non-object entry yields one shared empty object, so callers can chain lookups and
// let defaults or Need deal with the gap. Otherwise the reference points into `spec` and must not
// outlive it.
const json& Entry(const json& spec, const char* key) {
    static const json empty = json::object();
    const auto it = spec.find(key);
    return it != spec.end() && it->is_object() ? *it : empty;
}

}  // namespace

GameObject& Builder::ScreenRoot(const std::string& name, const json& spec) {
    GameObject& root = Object(name, screens_);
    root.SetActive(false);  // built hidden: its views wake when the player first opens it
    auto& layer = root.AddComponent<engine::ModalLayer>();
    engine::Image& backdrop = UiImage("Backdrop", &root,
                                      {{"x", 540},
                                       {"y", 960},
                                       {"w", engine::Screen::kCanvasWidth},
                                       {"h", engine::Screen::kCanvasHeight},
                                       {"sprite", spec.value("backdrop", "screen_backdrop")}});
    backdrop.raycastTarget = true;  // clicks never reach the game under the screen
    UiImage("Panel", &root, Entry(spec, "panel"));
    // Title and hint are optional, so code that looks for these children later must expect null,
    // as BuildLeaderBoard does.
    if (spec.contains("title")) UiText("Title", &root, spec["title"]);
    if (spec.contains("hint")) UiText("Hint", &root, spec["hint"]);
    // The "close" entry serves twice: it lays out the button, registered for instance as
    // "settings.close", and names the keys that do the same.
    ScreenButton(name + ".close", root, Entry(spec, "close"), [&layer] { layer.Close(); });
    Bind(layer, Entry(spec, "close"), name + " close", [&layer] { layer.Close(); });
    return root;
}

engine::Button& Builder::ScreenButton(const std::string& name, GameObject& parent, const json& spec,
                                      std::function<void()> press) {
    engine::Button& button = UiButton(name, &parent, spec, spec.value("text", std::string()));
    button.AddListener(std::move(press));
    // The full name is the lookup key, so it has to be unique across all screens; a repeated name
    // would replace the earlier button here.
    built_.screenButtons[name] = &button;
    return button;
}

void Builder::BuildLeaderBoard(const json& spec) {
    GameObject& root = ScreenRoot("leaderboard", spec);
    auto& view = root.AddComponent<LeaderBoardView>();
    view.data = assets_.ranks;
    view.title =
        root.FindChild("Title") ? root.FindChild("Title")->GetComponent<engine::Text>() : nullptr;
    view.desc = &UiText("Desc", &root, Entry(spec, "desc"));

    const json rows = Entry(spec, "rows");
    // Both values are required by the layout, since every row's height on the screen is computed
    // from them.
    const float top = Need<float>(rows, "top", "ui/screens.json: leaderboard.rows"),
                step = Need<float>(rows, "step", "ui/screens.json: leaderboard.rows");
    for (int r = 0; r < 10; ++r) {
        GameObject& row = Object("Row" + std::to_string(r + 1), &root);
        // Places a part of row r: an entry's own "y" is overwritten, and "dy" shifts it within the
        // row. With top 1400, step 100 and dy 10, the third row (r = 2) gets 1400 - 200 + 10 =
        // 1210.
        auto at = [&](const json& entry) {
            json placed = entry;
            placed["y"] = top - step * r + entry.value("dy", 0.0f);
            return placed;
        };
        UiImage("Face", &row, at(Entry(rows, "face")));
        engine::Image& mark = UiImage("PlayerMark", &row, at(Entry(rows, "playerMark")));
        // The mark is built for every row but starts hidden; the row's view keeps the object so
        // that it can be shown later.
        mark.gameObject().SetActive(false);
        UiText("Place", &row, at(Entry(rows, "place")), std::to_string(r + 1) + ".");
        auto& board = row.AddComponent<PlayerBoardView>();
        board.name = &UiText("Name", &row, at(Entry(rows, "name")));
        board.currency = &UiText("Amount", &row, at(Entry(rows, "amount")));
        AlignFrom(*board.name, Entry(rows, "name"));
        AlignFrom(*board.currency, Entry(rows, "amount"));
        board.playerMark = &mark.gameObject();
        // Boards are added in place order, so index 0 is the row labelled "1.".
        view.boards.push_back(&board);
    }
    const json player = Entry(spec, "player");
    UiImage("PlayerBar", &root, Entry(player, "bar"));
    UiText("PlayerLabel", &root, Entry(player, "label"));
    view.playerRankText = &UiText("PlayerPlace", &root, Entry(player, "place"));
    view.playerNameText = &UiText("PlayerName", &root, Entry(player, "name"));
    view.playerCurrencyText = &UiText("PlayerAmount", &root, Entry(player, "amount"));
    AlignFrom(*view.playerNameText, Entry(player, "name"));
    AlignFrom(*view.playerCurrencyText, Entry(player, "amount"));
    Raise(root, Need<int>(spec, "order", "ui/screens.json: leaderboard"));
    built_.leaderBoard = &view;
}

void Builder::BuildRankUp(const json& spec) {
    GameObject& root = ScreenRoot("rankup", spec);
    UiImage("Badge", &root, Entry(spec, "badge"));
    engine::Text& rankText = UiText("RankName", &root, Entry(spec, "rankName"));
    UiText("Line", &root, Entry(spec, "line"));
    auto* layer = root.GetComponent<engine::ModalLayer>();
    ScreenButton("rankup.ok", root, Entry(spec, "ok"), [layer] { layer->Close(); });
    Bind(*layer, Entry(spec, "ok"), "rankup ok", [layer] { layer->Close(); });
    Raise(root, Need<int>(spec, "order", "ui/screens.json: rankup"));

    // The controller sits on the common parent rather than on the popup, because components of an
    // inactive object get no updates and cannot start routines, and the popup is inactive while
    // closed.
    auto& controller = screens_->AddComponent<RankPopUpController>();
    controller.leaderBoardView = built_.leaderBoard;
    controller.rankText = &rankText;
    controller.rankPopUp = &root;
    // Hands the wallet its way to the popup; the wallet must already be in built_.
    built_.wallet->rankPopUpController = &controller;
    built_.rankUp = &controller;
}

void Builder::BuildSettings(const json& spec) {
    GameObject& root = ScreenRoot("settings", spec);
    auto& view = root.AddComponent<SettingsView>();
    auto* layer = root.GetComponent<engine::ModalLayer>();

    // A round switch with the icon of each state on its face; only the state in force shows.
    auto toggle = [&](const std::string& name, const json& entry, engine::Image*& on,
                      engine::Image*& off, const std::function<void()>& press) {
        // The same press handler goes to the button and to the entry's keys, so both ways of
        // switching act alike.
        engine::Button& button = ScreenButton("settings." + name, root, entry, press);
        Bind(*layer, entry, "settings " + name, press);
        // The icon is sized as a share of the button's width: with both defaults, 0.6 * 200 = 120.
        const float size = entry.value("iconSize", 0.6f) * entry.value("w", 200.0f);
        auto icon = [&](const char* key) {
            return &UiImage(key, &button.gameObject(),
                            {{"x", safePanelCentre_.x},
                             {"y", safePanelCentre_.y},
                             {"w", size},
                             {"h", size},
                             {"sprite", entry.value(key, std::string())}});
        };
        // `on` and `off` are references to the view's own image fields, so these assignments are
        // what give the view its icons.
        on = icon("onIcon");
        off = icon("offIcon");
        UiText(name + "Label", &root, Entry(entry, "label"));
    };
    toggle("sound", Entry(spec, "sound"), view.openSoundImage, view.closeSoundImage,
           [&view] { view.SoundTrigger(); });
    toggle("music", Entry(spec, "music"), view.openMusicImage, view.closeMusicImage,
           [&view] { view.MusicTrigger(); });
    // Unlike sound and music, the motion switch is built only when the layout has it; without it
    // the view's motion images are left unassigned here.
    if (spec.contains("motion"))
        toggle("motion", Entry(spec, "motion"), view.motionOnImage, view.motionOffImage,
               [&view] { view.MotionTrigger(); });

    const json contact = Entry(spec, "contact");
    ScreenButton("settings.contact", root, contact, [&view] { view.ContactUs(); });
    Bind(*layer, contact, "settings contact", [&view] { view.ContactUs(); });
    const json privacy = Entry(spec, "privacy");
    ScreenButton("settings.privacy", root, privacy, [&view] { view.PrivacySettings(); });
    Bind(*layer, privacy, "settings privacy", [&view] { view.PrivacySettings(); });

    // The support view outlives the screen: a mail client that fails after the player closed
    // the settings is still noticed.
    auto& support = screens_->AddComponent<engine::SupportView>();
    // Need runs before GetString is entered, so the layout must name an address even if remote
    // tuning supplies another.
    support.address = engine::RemoteTuning::GetString(
        engine::tuning::kSupportEmail.name,
        Need<std::string>(contact, "address", "ui/screens.json: settings.contact"));
    // The note belongs to the settings screen and disappears with it, though the component that
    // writes it lives on the common parent.
    support.note = &UiText("MailNote", &root, Entry(contact, "note"));
    // Passing the current text as the default keeps the view's built-in wording when the layout
    // gives none.
    support.failedText = Entry(contact, "note").value("failed", support.failedText);
    support.unavailableText = Entry(contact, "note").value("unavailable", support.unavailableText);
    support.HideNote();

    view.soundManager = built_.sound;
    view.supportView = &support;
    Raise(root, Need<int>(spec, "order", "ui/screens.json: settings"));
    built_.settings = &view;
    built_.support = &support;
}

void Builder::BuildPrivacy(const json& spec) {
    GameObject& root = ScreenRoot("privacy", spec);
    auto& view = root.AddComponent<engine::PrivacyView>();
    auto* layer = root.GetComponent<engine::ModalLayer>();
    const auto lines = spec.value("lines", json::array());
    const json body = Entry(spec, "body");
    // Each line starts from the shared "body" look and moves down by "step": with y 1200 and step
    // 60, the third line is at 1080. An entry that isn't a string becomes an empty text but still
    // takes its place, so the lines after it don't shift. With no lines, y and step are not
    // required.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json line = body;
        line["y"] =
            Need<float>(body, "y", "ui/screens.json: privacy.body") -
            Need<float>(body, "step", "ui/screens.json: privacy.body") * static_cast<float>(i);
        line["text"] = lines[i].is_string() ? lines[i].get<std::string>() : std::string();
        UiText("Line" + std::to_string(i + 1), &root, line);
    }
    const json collect = Entry(spec, "switch");
    engine::Button& button =
        ScreenButton("privacy.switch", root, collect, [&view] { view.Toggle(); });
    Bind(*layer, collect, "privacy switch", [&view] { view.Toggle(); });
    const json icon = Entry(collect, "icon");
    // Both icons share one spec and one position, centred apart from "dx"; only the sprite
    // differs. The game objects are returned, not the images, because the view holds whole objects
    // for its two states.
    auto switchIcon = [&](const char* name, const char* sprite) {
        json at = icon;
        at["x"] = safePanelCentre_.x + icon.value("dx", 0.0f);
        at["y"] = safePanelCentre_.y;
        at["sprite"] = icon.value(sprite, std::string());
        return &UiImage(name, &button.gameObject(), at).gameObject();
    };
    view.onIcon = switchIcon("On", "on");
    view.offIcon = switchIcon("Off", "off");
    const json state = Entry(spec, "state");
    view.stateText = &UiText("State", &root, state);
    view.onText = state.value("on", view.onText);
    view.offText = state.value("off", view.offText);
    // The choice is the player's analytics setting, kept at once.
    view.isCollecting = [] { return Misc::Constants::GetAnalytics() == 0; };
    // The stored setting is inverted: 0 means collecting and 1 means not. Switching on therefore
    // writes 0, which isCollecting reads back as true.
    view.setCollecting = [](bool on) {
        Misc::Constants::SetAnalytics(on ? 0 : 1);
        engine::SettingsStore::Shared().Save();
    };
    Raise(root, Need<int>(spec, "order", "ui/screens.json: privacy"));
    built_.privacy = &view;
    // The settings view opens this panel, so BuildSettings must have run before.
    built_.settings->privacyView = &root;
}

void Builder::BuildQuitConfirm(const json& spec) {
    const std::string where = "ui/screens.json: quit";
    GameObject& root = Object("quit", screens_);
    root.SetActive(false);
    auto& layer = root.AddComponent<engine::ModalLayer>();
    auto& confirm = root.AddComponent<QuitConfirm>();
    // A click anywhere outside the panel keeps playing.
    engine::Image& backdrop = UiImage("Backdrop", &root,
                                      {{"x", 540},
                                       {"y", 960},
                                       {"w", engine::Screen::kCanvasWidth},
                                       {"h", engine::Screen::kCanvasHeight},
                                       {"sprite", spec.value("backdrop", "screen_backdrop")}});
    // The backdrop is itself a button here, which is why this screen builds its own root instead
    // of using ScreenRoot, where the backdrop only blocks clicks.
    auto& outside = backdrop.gameObject().AddComponent<engine::Button>();
    outside.targetGraphic = &backdrop;
    outside.AddListener([&confirm] { confirm.Cancel(); });
    // The panel has to catch clicks; otherwise a click beside the two buttons would reach the
    // backdrop and cancel.
    UiImage("Panel", &root, Entry(spec, "panel")).raycastTarget = true;
    UiText("Title", &root, Need<json>(spec, "title", where.c_str()));
    if (spec.contains("line")) UiText("Line", &root, spec["line"]);
    if (spec.contains("hint")) UiText("Hint", &root, spec["hint"]);
    ScreenButton("quit.yes", root, Entry(spec, "yes"), [&confirm] { confirm.Confirm(); });
    ScreenButton("quit.no", root, Entry(spec, "no"), [&confirm] { confirm.Cancel(); });
    Bind(layer, Entry(spec, "yes"), "quit yes", [&confirm] { confirm.Confirm(); });
    // Only the "yes" keys are bound by name. Other keys end in Cancel, so the "no" entry needs no
    // Bind of its own.
    layer.otherKey = [&confirm](int) { confirm.Cancel(); };
    layer.onClose = [&confirm] { confirm.Cancel(); };
    Raise(root, Need<int>(spec, "order", where.c_str()));
    built_.quitConfirm = &confirm;
}

void Builder::BuildNotice(const json& spec) {
    const std::string where = "ui/screens.json: notice";
    engine::Image& backing =
        UiImage("NoticeBacking", nullptr, Need<json>(spec, "backing", where.c_str()));
    engine::Text& text = UiText("Notice", nullptr, Need<json>(spec, "text", where.c_str()));
    const int order = Need<int>(spec, "order", where.c_str());
    // The orders are set outright instead of raised, with the text one above its backing: order 40
    // gives 40 and 41.
    backing.sortingOrder = order;
    backing.gameObject().SetActive(false);  // shown only while the line speaks, over the board
    text.sortingOrder = order + 1;
    // The component goes on the text's object, not on the backing, which is inactive between
    // messages.
    auto& notice = text.gameObject().AddComponent<NoticeLine>();
    notice.text = &text;
    notice.backing = &backing;
    // Half a second is the shortest showing: a layout value of 0.2 becomes 0.5.
    notice.seconds = std::max(0.5f, Need<float>(spec, "seconds", where.c_str()));
    built_.notice = &notice;

    const std::string unlocked = Need<std::string>(spec, "unlocked", where.c_str());
    // Works on a fresh copy each time, so the "{}" is still in the template for the next unlock.
    // Only the first "{}" is filled: "{} slots" with 12 says "12 slots". A text without it is said
    // unchanged.
    built_.counts->onUnlocked = [&notice, unlocked](int slots) {
        std::string line = unlocked;
        if (const auto at = line.find("{}"); at != std::string::npos)
            line.replace(at, 2, std::to_string(slots));
        notice.Say(line);
    };
    built_.shop->onEmptyWalletBusy =
        [&notice, line = Need<std::string>(spec, "emptyWalletBusy", where.c_str())] {
            notice.Say(line);
        };
}

void Builder::BuildUnsavedNotice(const json& spec) {
    const std::string where = "ui/screens.json: unsaved";
    // Two objects are needed: the holder stays active and carries the component, while its child,
    // the banner, can be hidden without stopping the component.
    GameObject& holder = Object("Unsaved", safePanel_);
    GameObject& banner = Object("UnsavedBanner", &holder);
    UiImage("UnsavedBacking", &banner, Need<json>(spec, "backing", where.c_str()));
    const json& line = Need<json>(spec, "text", where.c_str());
    // The result is dropped on purpose; the call only insists that the layout has a text for the
    // banner.
    Need<std::string>(line, "text", (where + ".text").c_str());
    UiText("UnsavedText", &banner, line);
    Raise(banner, Need<int>(spec, "order", where.c_str()));
    banner.SetActive(false);
    auto& notice = holder.AddComponent<UnsavedNotice>();
    notice.banner = &banner;
    notice.savesFailing = [] { return engine::SettingsStore::Shared().SavesFailingSoFar(); };
    built_.unsaved = &notice;
}

// The leaderboard, the rank-up popup, the settings screen and the privacy panel, reached from
// two round buttons on the balance panel and by keys; layout, looks and texts from
// assets/ui/screens.json, the ranks from the rank data file it names (read with the assets).
void Builder::BuildScreens() {
    const json& ui = Ui("screens");
    screens_ = &Object("Screens", safePanel_);
    BuildLeaderBoard(Entry(ui, "leaderboard"));
    BuildRankUp(Entry(ui, "rankup"));
    BuildSettings(Entry(ui, "settings"));
    BuildPrivacy(Entry(ui, "privacy"));
    BuildQuitConfirm(Entry(ui, "quit"));
    BuildNotice(Entry(ui, "notice"));
    BuildUnsavedNotice(Entry(ui, "unsaved"));

    // Each view was added to its screen's root, so the view's game object is the screen to
    // activate.
    GameObject* leaderBoard = &built_.leaderBoard->gameObject();
    GameObject* settings = &built_.settings->gameObject();
    const json buttons = Entry(ui, "buttons");
    // The returned function holds the pointer by value, so it stays usable after BuildScreens has
    // returned.
    auto open = [](GameObject* screen) { return [screen] { screen->SetActive(true); }; };
    // Adds a button outside the screens, which opens one, and gives its keys two roles: opening
    // through built_.keys, closing through the screen's own layer. The layer's entry is written
    // after the screen's other bindings, so on a shared key closing wins.
    auto mainButton = [&](const char* name, GameObject* screen) {
        const json entry = Entry(buttons, name);
        engine::Button& button = UiButton(std::string(name) + "Button", nullptr, entry, "");
        button.AddListener(open(screen));
        for (int key : KeysOf(entry, std::string(name) + " button"))
            built_.keys.emplace_back(key, open(screen));
        // The key that opens a screen closes it again.
        for (int key : KeysOf(entry, std::string(name) + " button"))
            screen->GetComponent<engine::ModalLayer>()->keys[key] = [screen] {
                screen->GetComponent<engine::ModalLayer>()->Close();
            };
        return &button;
    };
    built_.leaderBoardButton = mainButton("leaderboard", leaderBoard);
    built_.settingsButton = mainButton("settings", settings);

    GameObject* privacy = &built_.privacy->gameObject();
    RankPopUpController* rankUp = built_.rankUp;
    // Lets a screen be opened by name. Privacy activates the settings first, as it is a panel
    // reached from there.
    built_.openScreen = {
        {"leaderboard", open(leaderBoard)},
        {"settings", open(settings)},
        {"privacy", [settings, privacy] { settings->SetActive(true), privacy->SetActive(true); }},
        {"rankup",
         [rankUp] {
             // The rank the balance is in, or the second when it is still in the first.
             const auto& ranks = rankUp->leaderBoardView->data.ranks;
             const MoneyManager* wallet = MoneyManager::Instance();
             std::size_t k = 0;
             BigInt threshold;
             // Climbs while the balance has reached the current rank's addValue, which is thus the
             // amount needed to leave that rank. With values 100, 1000, 5000 and a balance of
             // 1000, k goes 0, 1, 2 and stops at the last rank. A value that doesn't parse, or no
             // wallet, ends the climb where it is.
             while (k + 1 < ranks.size() && BigInt::TryParse(ranks[k].addValue, threshold) &&
                    wallet && threshold <= wallet->GetMoney())
                 ++k;
             // With a single rank k stays 0, and with none the check below shows nothing.
             if (k == 0 && ranks.size() > 1) k = 1;
             if (k < ranks.size()) rankUp->Show(ranks[k].rankName);
         }},
    };
}

}  // namespace game::scene_build

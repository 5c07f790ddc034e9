/*
 * Builds the instant replay of big wins: the ball, trail and glow that act it out, the layer over
 * the game while it plays, the REPLAY button on the win banner and a row of buttons for the kept
 * wins. A fallen ball reports to InstantReplay, a big win makes it keep that fall, and a button
 * later plays it by index. BuildReplay needs the banner and fills built_ at its end, from where
 * the pad's builder takes the buttons. BuildReplayList comes after `keep` is set, as it makes one
 * button for each win that can be kept.
 */
#include <algorithm>

#include <SDL.h>

#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButton.hpp"
#include "game/SceneBuilderParts.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"
#include "presentation/BigWinView.hpp"
#include "presentation/InstantReplay.hpp"
#include "presentation/ReplayList.hpp"
#include "presentation/StatsView.hpp"

namespace game::scene_build {
namespace {

constexpr const char* kWhere = "ui/replay.json";

/// Puts every image and text of a subtree at `order` (texts one above).
void Layer(GameObject& root, int order) {
    if (auto* image = root.GetComponent<engine::Image>()) image->sortingOrder = order;
    if (auto* text = root.GetComponent<engine::Text>()) text->sortingOrder = order + 1;
    for (GameObject* child : root.Children()) Layer(*child, order);
}

// Unlike an unknown name in the offers, this one gives 0 without a warning; both callers then bind
// nothing.
int KeyOf(const json& spec) {
    const std::string name = spec.value("key", std::string());
    const SDL_Keycode code = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
    return code == SDLK_UNKNOWN ? 0 : static_cast<int>(code);
}

}  // namespace

void Builder::BuildReplayList(const json& spec, InstantReplay& replay) {
    StatsView* stats = built_.stats;
    // The list is optional: without a stats panel, a "list" in the data or a sized "Face" to hang
    // it under, the method leaves quietly and the rest of the replay still works.
    if (!stats || !stats->panel || !spec.contains("list")) return;
    GameObject* face = nullptr;
    for (GameObject* child : stats->panel->Children())
        if (child->name == "Face") face = child;
    const auto* faceRect = face ? face->GetComponent<engine::RectTransform>() : nullptr;
    if (!faceRect) return;
    const json list = Need<json>(spec, "list", kWhere);
    auto& view = stats->panel->AddComponent<ReplayList>();
    view.replay = &replay;
    view.row = built_.row;
    view.panel = stats->panel;
    view.rowFormat = list.value("rowFormat", view.rowFormat);
    view.otherBoardFormat = list.value("otherBoardFormat", view.otherBoardFormat);
    // A row of buttons just under the panel's face, centred on it.
    const engine::RectTransform::Rect r = faceRect->WorldRect();
    const float w = Need<float>(list, "w", "ui/replay.json: list"),
                h = Need<float>(list, "h", "ui/replay.json: list"),
                gap = Need<float>(list, "gap", "ui/replay.json: list");
    // r.y is the face's lower edge and y grows upwards, so a negative dy leaves a gap. With r.y
    // 300, dy -20 and h 80 the centre is at 240 and the button's top at 280.
    const float y = r.y + Need<float>(list, "dy", "ui/replay.json: list") - h / 2;
    const float centre = r.x + r.width / 2;
    const int order =
        face->GetComponent<engine::Image>() ? face->GetComponent<engine::Image>()->sortingOrder : 0;
    for (std::size_t i = 0; i < replay.keep; ++i) {
        // Spreads the row evenly about the centre. With three buttons, w 200 and gap 20 the
        // offsets are -220, 0 and 220; with two they are -110 and 110. `keep` is unsigned, so the
        // subtraction relies on it being at least 1, which BuildReplay ensures.
        const float x = centre + (static_cast<float>(i) - (replay.keep - 1) / 2.0f) * (w + gap);
        json at = list;
        // WorldRect gives world positions while the layout takes canvas ones: the safe panel's
        // position comes off and its canvas centre goes on.
        at["x"] = x - safePanel_->Position().x + safePanelCentre_.x;
        at["y"] = y - safePanel_->Position().y + safePanelCentre_.y;
        engine::Button& button =
            UiButton("ReplayWin" + std::to_string(i), stats->panel, at, "REPLAY");
        button.AddListener([&replay, i] { replay.Play(i); });
        Layer(button.gameObject(), order);
        button.gameObject().SetActive(false);
        view.buttons.push_back(&button);
        // A null is stored when the button has no child, so that labels[i] still belongs to
        // buttons[i].
        view.labels.push_back(
            button.gameObject().Children().empty()
                ? nullptr
                : button.gameObject().Children().front()->GetComponent<engine::Text>());
    }
    built_.replayListButtons = view.buttons;
}

void Builder::BuildReplay(const json& spec) {
    BigWinView* bigWin = built_.bigWin;
    if (!bigWin || !bigWin->banner || spec.empty()) return;
    GameObject& holder = Object("InstantReplay", nullptr);
    auto& replay = holder.AddComponent<InstantReplay>();
    replay.row = built_.row;
    replay.liveBalls = built_.balls;
    replay.goldColor = assets_.gold;
    replay.captionFormat = spec.value("captionFormat", replay.captionFormat);
    replay.holdAfter = spec.value("holdAfter", replay.holdAfter);
    // Clamped before the cast, because a negative number would turn into a huge size_t; 0 and
    // below give 1.
    replay.keep = static_cast<std::size_t>(std::max(1, spec.value("keep", 3)));
    std::vector<float> speeds;
    // Speeds that are not numbers or not above 0 are dropped: [1, 0, "2", 0.5] leaves 1 and 0.5.
    // If none is left, the component's own speeds stay.
    for (const auto& s : spec.value("speeds", json::array()))
        if (s.is_number() && s.get<float>() > 0) speeds.push_back(s.get<float>());
    if (!speeds.empty()) replay.speeds = speeds;

    // The replayed ball, its trail and the glow on its slot: world objects over the board.
    const float radius = board_.ball.radius;
    GameObject& ball = Object("ReplayBall", &holder);
    // One order above the trail dots, so the ball is drawn over its own trail.
    replay.ballLook = &Disc(ball, radius, {1, 1, 1, 1}, kBallOrder + 1, engine::DiscLook::Shaded);
    replay.ball = &ball;
    ball.SetActive(false);
    const json trail = Need<json>(spec, "trail", kWhere);
    replay.trailGap = std::max(1, Need<int>(trail, "gap", "ui/replay.json: trail"));
    const float dot = radius * Need<float>(trail, "scale", "ui/replay.json: trail");
    for (int i = 0; i < std::max(0, Need<int>(trail, "count", "ui/replay.json: trail")); ++i) {
        GameObject& o = Object("Trail" + std::to_string(i), &holder);
        replay.trail.push_back(&Disc(o, dot, {1, 1, 1, 0.5f}, kBallOrder, engine::DiscLook::Flat));
        o.SetActive(false);
    }
    const json flash = Need<json>(spec, "flash", kWhere);
    GameObject& glow = Object("ReplayLanding", &holder);
    Disc(glow, Need<float>(flash, "radius", "ui/replay.json: flash"),
         NeedColour(flash, "color", "ui/replay.json: flash"), kFxOrder, engine::DiscLook::Glow);
    glow.SetActive(false);
    replay.landingFlash = &glow;

    // The replay's layer: a click anywhere ends it, the speed button switches the speed.
    const int order = Need<int>(spec, "order", kWhere);
    GameObject& overlay = Object("ReplayLayer", safePanel_);
    overlay.SetActive(false);
    auto& layer = overlay.AddComponent<engine::ModalLayer>();
    layer.onClose = [&replay] { replay.End(); };
    // Covers the whole canvas so that a click anywhere reaches it; the speed button has to be
    // ordered above it to get its own clicks.
    engine::Button& end = UiButton("ReplayEnd", &overlay,
                                   {{"x", 540},
                                    {"y", 960},
                                    {"w", engine::Screen::kCanvasWidth},
                                    {"h", engine::Screen::kCanvasHeight},
                                    {"sprite", "replay_clear"}},
                                   "");
    end.AddListener([&replay] { replay.End(); });
    UiImage("Band", &overlay, Need<json>(spec, "band", kWhere));
    replay.caption = &UiText("Caption", &overlay, Need<json>(spec, "caption", kWhere));
    UiText("Hint", &overlay, Need<json>(spec, "hint", kWhere));
    engine::Button& speed =
        UiButton("ReplaySpeed", &overlay, Need<json>(spec, "speed", kWhere), "1x");
    speed.AddListener([&replay] { replay.NextSpeed(); });
    replay.speedLabel = speed.gameObject().Children().empty()
                            ? nullptr
                            : speed.gameObject().Children().front()->GetComponent<engine::Text>();
    // These two calls must keep their order, as the first would flatten the speed button again.
    // With order 100 the end button and band are at 100, the texts at 101, the speed button at 102
    // and its label at 103.
    Layer(overlay, order);
    Layer(speed.gameObject(), order + 2);
    replay.overlay = &overlay;
    if (const int key = KeyOf(spec)) layer.keys[key] = [&replay] { replay.NextSpeed(); };

    // REPLAY on the banner, shown when the banner's win can be played on this board.
    json at = Need<json>(spec, "button", kWhere);
    // Placed from the banner's centre, as the banner's own texts are.
    at["x"] = safePanelCentre_.x + at.value("dx", 0.0f);
    at["y"] = safePanelCentre_.y + at.value("dy", 0.0f);
    engine::Button& button = UiButton("Replay", bigWin->banner, at, "REPLAY");
    int bannerOrder = 0;
    if (auto* face = bigWin->banner->GetComponent<engine::Image>())
        bannerOrder = face->sortingOrder;
    Layer(button.gameObject(), bannerOrder + 2);
    button.gameObject().SetActive(false);
    button.AddListener([&replay, bigWin] {
        // The banner remembers a serial, not an index, because a win's place in the list can
        // change as others are kept. The banner goes away only if the replay really starts.
        const int which = replay.IndexOf(replay.bannerSerial);
        if (which >= 0 && replay.Play(static_cast<std::size_t>(which))) bigWin->Dismiss();
    });
    bigWin->onBigWin = [&replay, &button, bigWin](int tier, const BigInt& payout, float multiplier,
                                                  bool shown) {
        // Kept even when the banner is not shown, so the win can still reach the list. The
        // banner's serial and button change only with a shown win, and `tier` has to be a valid
        // index into the tiers.
        const long serial = replay.KeepLast(payout, multiplier, bigWin->tiers[tier].title);
        if (!shown) return;
        replay.bannerSerial = serial;
        button.gameObject().SetActive(serial != 0 && replay.CanPlay(0));
    };
    // The same key as in the replay's layer: there it switches the speed, here it starts the
    // replay, and it does nothing unless the banner is up with its button visible.
    if (const int key = KeyOf(spec))
        built_.keys.push_back({key, [&button, bigWin] {
                                   if (bigWin->Showing() && button.gameObject().ActiveSelf())
                                       button.Press();
                               }});

    // Every ball made from the template tells the replay where it fell from.
    if (Ball* template_ = built_.ballTemplate ? built_.ballTemplate->GetComponent<Ball>() : nullptr)
        template_->reached.Subscribe(
            [&replay](const Ball& fallen, const XButton& slot) { replay.Reached(fallen, slot); });

    BuildReplayList(spec, replay);

    built_.replay = &replay;
    built_.replayButton = &button;
    built_.replaySpeedButton = &speed;
    built_.replayEndButton = &end;
}

}  // namespace game::scene_build

/*
 * Builds what a gamepad needs on screen: a focus ring that moves over the buttons, and a second
 * wording for each key hint. BuildPad copies button pointers out of built_ and scans the scene for
 * hints, so it has to run after the builders that make them. An empty spec builds nothing and
 * leaves built_.focusRing and built_.inputHints untouched.
 */
#include <SDL.h>

#include "game/SceneBuilderParts.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FocusRing.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "presentation/InputHints.hpp"

namespace game::scene_build {

void Builder::BuildPad(const json& spec) {
    if (spec.empty()) return;
    // The focus ring: drawn above everything around the focused button.
    const json ring = Need<json>(spec, "ring", "ui/gamepad.json");
    GameObject& holder = Object("Focus", safePanel_);
    engine::Image& image = UiImage("FocusRing", &holder, ring);
    image.sortingOrder = Need<int>(ring, "order", "ui/gamepad.json: ring");
    image.gameObject().SetActive(false);
    auto& focus = holder.AddComponent<engine::FocusRing>();
    focus.ring = &image;
    focus.margin = ring.value("margin", focus.margin);
    focus.home = built_.dropButton;
    // The main screen's controls, in the order a player reads them; a popup's own buttons
    // take their place while it is open.
    std::vector<engine::Button*> main;
    for (engine::Button* b : built_.countButtons) main.push_back(b);
    for (engine::Button* b : built_.riskButtons) main.push_back(b);
    for (engine::Button* b : built_.boostButtons) main.push_back(b);
    for (engine::Button* b : {built_.halveButton, built_.dropButton, built_.doubleButton,
                              built_.autoButton, built_.statsButton, built_.gemButton,
                              built_.leaderBoardButton, built_.settingsButton, built_.replayButton})
        main.push_back(b);
    // Buttons this scene was built without are null; dropping them here lets the lambda below use
    // each pointer unchecked.
    std::erase(main, nullptr);
    // Asked anew on each call, so a button that is hidden or disabled now, such as REPLAY without
    // a win to show, is passed over. The list is captured by value because `main` ends with this
    // method.
    focus.candidates = [main] {
        if (engine::ScreenOwner::Top()) return engine::ScreenOwner::TopButtons();
        std::vector<engine::Button*> shown;
        for (engine::Button* b : main)
            if (b->interactable && b->IsActiveAndEnabled()) shown.push_back(b);
        return shown;
    };
    focus.SetShown(false);
    built_.focusRing = &focus;

    // Every key hint on screen, with its pad form.
    auto& hints = holder.AddComponent<InputHints>();
    const std::string fallback = spec.value("padHint", std::string());
    const json table = spec.value("hints", json::object());
    for (const auto& object : scene_.Objects()) {
        if (object->name != "Hint") continue;
        engine::Text* text = object->GetComponent<engine::Text>();
        if (!text) continue;
        // The table is keyed by the exact text on screen, so rewording a hint means changing its
        // key too; otherwise it gets the general pad hint.
        const auto it = table.find(text->text);
        const std::string pad =
            it != table.end() && it->is_string() ? it->get<std::string>() : fallback;
        hints.hints.push_back({text, text->text, pad});
    }
    built_.inputHints = &hints;
}

}  // namespace game::scene_build

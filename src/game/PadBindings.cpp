#include "game/PadBindings.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/FocusRing.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "platform/window/GamepadInput.hpp"
#include "platform/window/InputRouter.hpp"
#include "presentation/HoldToDrop.hpp"
#include "presentation/InputHints.hpp"
#include "presentation/SettingsView.hpp"

namespace game {
namespace {

using engine::PadButton;

bool MainScreen() { return engine::ScreenOwner::Top() == nullptr; }

void PressOnMain(engine::Button* button) {
    if (button && MainScreen()) button->Press();
}

}  // namespace

void BindGamepad(engine::GamepadInput& pad, GameScene& game, engine::InputRouter* keys) {
    engine::FocusRing* ring = game.focusRing;
    pad.Bind(PadButton::A, [&game, ring] {
        engine::Button* focused = ring ? ring->Focused() : game.dropButton;
        if (!focused) return;
        const bool onMain = MainScreen();
        focused->Press();
        // On the main screen the focus goes back to DROP once a count, risk or boost is
        // picked, so the next A drops.
        if (ring && onMain && focused != game.dropButton) ring->FocusOn(nullptr);
    });
    pad.Bind(PadButton::X, [&game] { PressOnMain(game.autoButton); });
    pad.Bind(PadButton::LeftShoulder, [&game] { PressOnMain(game.halveButton); });
    pad.Bind(PadButton::RightShoulder, [&game] { PressOnMain(game.doubleButton); });
    pad.Bind(PadButton::Y, [&game] {
        if (game.replayButton && game.replayButton->gameObject().ActiveInHierarchy())
            PressOnMain(game.replayButton);
    });
    pad.Bind(PadButton::B, [] { engine::ModalLayer::CloseTop(); });
    pad.Bind(PadButton::Start, [&game] {
        const auto open = game.openScreen.find("settings");
        if (MainScreen() && open != game.openScreen.end())
            open->second();
        else if (game.settings && engine::ScreenOwner::Top() &&
                 &engine::ScreenOwner::Top()->gameObject() == &game.settings->gameObject())
            engine::ModalLayer::CloseTop();
    });
    if (ring) {
        pad.Bind(PadButton::Up, [ring] { ring->Move({0, 1}); });
        pad.Bind(PadButton::Down, [ring] { ring->Move({0, -1}); });
        pad.Bind(PadButton::Left, [ring] { ring->Move({-1, 0}); });
        pad.Bind(PadButton::Right, [ring] { ring->Move({1, 0}); });
    }

    // Holding A on DROP keeps dropping, as holding Space or the mouse does.
    if (game.holdToDrop) {
        auto before = game.holdToDrop->held;
        game.holdToDrop->held = [before, &pad, &game, ring] {
            if (before && before()) return true;
            return pad.Held(PadButton::A) && MainScreen() &&
                   (!ring || ring->Focused() == game.dropButton);
        };
    }

    // The ring and the pad's hints while the pad is in use; a click or a key brings the
    // keyboard's back.
    InputHints* hints = game.inputHints;
    pad.onUsed = [ring, hints] {
        if (ring && !ring->Shown()) ring->SetShown(true);
        if (hints && !hints->Pad()) hints->SetPad(true);
    };
    if (keys)
        keys->onPointerOrKey = [ring, hints] {
            if (ring && ring->Shown()) ring->SetShown(false);
            if (hints && hints->Pad()) hints->SetPad(false);
        };
}

}  // namespace game

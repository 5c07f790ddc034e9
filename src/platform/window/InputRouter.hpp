#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <SDL.h>

#include "platform/Math.hpp"
#include "platform/Scene.hpp"
#include "platform/render/CanvasView.hpp"

namespace engine {

class Button;

/// Keys as SDL names them (SDLK_SPACE, SDLK_LEFT, SDLK_ESCAPE, ...).
using KeyCode = SDL_Keycode;

/// Turns window events into game input: clicks and touches become presses of the button under
/// them (pressed where the pointer went down and released on the same button), keys call the
/// handlers the app bound to them.
class InputRouter {
public:
    /// Calls `handler` each time `key` goes down (not on key repeat). Replaces an earlier one.
    void BindKey(KeyCode key, std::function<void()> handler);
    void UnbindKey(KeyCode key);
    /// Runs the handler bound to `key`; returns whether there was one.
    bool PressKey(KeyCode key);
    /// Called for every key that goes down, bound or not (after the binding ran).
    std::function<void(KeyCode)> onAnyKey;
    /// Called for every click, touch or key that goes down (the hints switch back from the
    /// gamepad's).
    std::function<void()> onPointerOrKey;
    /// Asked first for every key that goes down; answering true keeps the key from the
    /// bindings (an open popup takes the keys before the game under it).
    std::function<bool(KeyCode)> interceptKey;

    /// Pointer went down / up at a canvas point; the up returns the button it pressed, if any.
    void PointerDown(const Scene& scene, Vec2 canvasPoint);
    Button* PointerUp(const Scene& scene, Vec2 canvasPoint);

    /// Feeds one SDL event. `view` maps window coordinates (SDL's mouse units) to the canvas;
    /// clicks in the letterbox bars are ignored. Returns whether the event was input.
    bool Handle(const SDL_Event& event, const Scene& scene, const CanvasView& windowView);

    /// Whether `key` is held down now (hold-to-drop).
    bool KeyHeld(KeyCode key) const { return held_.count(key) > 0; }
    /// The button the pointer went down on and still holds, or null.
    Button* HeldButton() const { return pressedLife_.expired() ? nullptr : pressed_; }

    /// The last pointer position on the canvas (for hover effects and tools).
    std::optional<Vec2> lastPointer;

private:
    std::unordered_map<KeyCode, std::function<void()>> keys_;
    std::unordered_set<KeyCode> held_;
    Button* pressed_ = nullptr;
    std::weak_ptr<void> pressedLife_;
};

}  // namespace engine

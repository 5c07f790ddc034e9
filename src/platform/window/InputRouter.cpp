/*
 * Turns SDL key, mouse and touch events into handler calls and button presses. Handle maps a
 * pointer position to the canvas and passes it to PointerDown, which remembers the topmost button
 * there, or to PointerUp, which presses that button if it is still topmost at the release point.
 * Between the two the button is kept as a raw pointer paired with a weak life token, so one
 * destroyed meanwhile is not touched. Keys go to PressKey, where the interceptor comes before the
 * bindings.
 */
#include "platform/window/InputRouter.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "platform/window/ButtonHitTest.hpp"

namespace engine {

void InputRouter::BindKey(KeyCode key, std::function<void()> handler) {
    keys_[key] = std::move(handler);
}

void InputRouter::UnbindKey(KeyCode key) { keys_.erase(key); }

bool InputRouter::PressKey(KeyCode key) {
    // An intercepted key counts as handled, so the result is true although no binding ran;
    // onAnyKey still hears of it.
    if (interceptKey && interceptKey(key)) {
        if (onAnyKey) onAnyKey(key);
        return true;
    }
    auto it = keys_.find(key);
    const bool bound = it != keys_.end() && it->second;
    if (bound) {
        auto handler = it->second;  // the handler may rebind keys
        handler();
    }
    if (onAnyKey) onAnyKey(key);
    return bound;
}

void InputRouter::PointerDown(const Scene& scene, Vec2 canvasPoint) {
    ScreenOwner::NoteInput(scene.Clock().time);
    if (onPointerOrKey) onPointerOrKey();
    lastPointer = canvasPoint;
    pressed_ = ButtonHitTest::TopmostAt(scene, canvasPoint);
    // With no button under the pointer the token is empty, which already counts as expired, so
    // PointerUp finds nothing to press.
    pressedLife_ = pressed_ ? pressed_->LifeToken() : std::weak_ptr<void>{};
}

Button* InputRouter::PointerUp(const Scene& scene, Vec2 canvasPoint) {
    lastPointer = canvasPoint;
    Button* down = pressedLife_.expired() ? nullptr : pressed_;
    // Cleared before the early returns and before Press, so the press is used up whatever follows
    // and HeldButton gives null while Press runs.
    pressed_ = nullptr;
    pressedLife_.reset();
    if (!down) return nullptr;
    // A press counts when it is released over the same button.
    if (ButtonHitTest::TopmostAt(scene, canvasPoint) != down) return nullptr;
    return down->Press() ? down : nullptr;
}

bool InputRouter::Handle(const SDL_Event& event, const Scene& scene, const CanvasView& windowView) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (onPointerOrKey && !event.key.repeat) onPointerOrKey();
            held_.insert(event.key.keysym.sym);
            if (!event.key.repeat) {
                ScreenOwner::NoteInput(scene.Clock().time);
                PressKey(event.key.keysym.sym);
            }
            return true;
        case SDL_KEYUP: held_.erase(event.key.keysym.sym); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            const auto at = windowView.ToCanvas({float(event.button.x), float(event.button.y)});
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (at)
                    PointerDown(scene, *at);
                else
                    pressed_ = nullptr;
            } else if (at) {
                PointerUp(scene, *at);
            } else {
                // A release outside the canvas drops the press without firing the button.
                pressed_ = nullptr;
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 across an outputWidth
            // of 540 becomes 270, ready for ToCanvas.
            const Vec2 window{event.tfinger.x * windowView.outputWidth,
                              event.tfinger.y * windowView.outputHeight};
            const auto at = windowView.ToCanvas(window);
            if (!at) {
                pressed_ = nullptr;
            } else if (event.type == SDL_FINGERDOWN) {
                PointerDown(scene, *at);
            } else {
                PointerUp(scene, *at);
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace engine

/*
 * Turns SDL controller events into calls of the bound handlers. Handle sorts the events: an added
 * device goes to Open, which files the pad under its joystick instance id, a button going down
 * goes through Down, and left-stick motion goes through Stick. Down and Stick both end in Press,
 * which runs the binding and then onUsed. Only Down records the button in held_, so a stick push
 * never reads as held. held_ and the stick state are shared by all open pads.
 */
#include "platform/window/GamepadInput.hpp"

#include <fmt/format.h>

#include <optional>

#include "platform/Log.hpp"

namespace engine {
namespace {

// Buttons without a PadButton, such as the guide button, give nullopt; Handle still consumes their
// events, but nothing is pressed.
std::optional<PadButton> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
        default: return std::nullopt;
    }
}

constexpr Sint16 kStickPushed = 16384;  // half way

}  // namespace

GamepadInput::~GamepadInput() { CloseAll(); }

void GamepadInput::CloseAll() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    held_.clear();
}

void GamepadInput::Bind(PadButton button, std::function<void()> handler) {
    bindings_[button] = std::move(handler);
}

void GamepadInput::Press(PadButton button) {
    auto it = bindings_.find(button);
    // A button may be bound to an empty std::function, and calling one throws, so the entry and
    // its content are both checked.
    if (it != bindings_.end() && it->second) {
        auto handler = it->second;  // the handler may rebind
        handler();
    }
    // Runs for unbound buttons too, since it reports that a pad is in use, not that something was
    // triggered.
    if (onUsed) onUsed();
}

void GamepadInput::Down(PadButton button) {
    // insert reports false when the button is already in the set, so a second down before the up
    // runs no handler.
    if (!held_.insert(button).second) return;  // already down
    Press(button);
}

void GamepadInput::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(fmt::format("A gamepad could not be opened: {}", SDL_GetError()));
        return;
    }
    // Device indices shift as pads come and go, while the instance id stays fixed for as long as
    // the pad is connected, so the id is the key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // SDL counts opens: keep one
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(fmt::format("Gamepad connected: {}", name ? name : "unnamed"));
}

void GamepadInput::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

void GamepadInput::Stick(SDL_GameControllerAxis axis, Sint16 value) {
    // Reduces the axis to a direction: 20000 gives 1, -20000 gives -1 and 16383 gives 0. Only a
    // change of direction gets past the next check, so a stick kept over presses once.
    const int at = value >= kStickPushed ? 1 : value <= -kStickPushed ? -1 : 0;
    int& was = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    if (at == was) return;
    // Stored before the centre check, so that a return to the middle arms the next push the same
    // way.
    was = at;
    if (at == 0) return;
    // SDL's stick y grows downwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        Press(at > 0 ? PadButton::Right : PadButton::Left);
    else
        Press(at > 0 ? PadButton::Down : PadButton::Up);
}

bool GamepadInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        // Here the event's which is a device index; in the removal event below it is an instance
        // id, which matches the keys of pads_.
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = pads_.find(event.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                held_.clear();  // its buttons are no longer held
                Log::Info("Gamepad disconnected");
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto button = ButtonOf(event.cbutton.button)) Down(*button);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ButtonOf(event.cbutton.button)) held_.erase(*button);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: return true;  // the controller events carry what we use
        default: return false;
    }
}

}  // namespace engine

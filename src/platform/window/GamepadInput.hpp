#pragma once

#include <functional>
#include <map>
#include <set>

#include <SDL.h>

namespace engine {

/// The pad's buttons the game answers, as SDL's game-controller layout names them (A at the
/// bottom of the face buttons, B at the right, X at the left).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right
};

/// Turns SDL game-controller events into game input: pads plugged in while the game runs are
/// opened and dropped again when unplugged; a button going down calls the handler bound to it
/// (once, not while held), and what is held can be asked (hold A to keep dropping). The left
/// stick pushed past half way counts as the d-pad.
class GamepadInput {
public:
    GamepadInput() = default;
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    /// Calls `handler` each time `button` goes down. Replaces an earlier one.
    void Bind(PadButton button, std::function<void()> handler);
    /// Called for every pad button that goes down, after its binding (the hints switch to the
    /// pad's buttons).
    std::function<void()> onUsed;

    /// Feeds one SDL event; returns whether it was a pad's.
    bool Handle(const SDL_Event& event);
    /// Runs the handler bound to `button` as if it went down (tests and the stick).
    void Press(PadButton button);
    bool Held(PadButton button) const { return held_.count(button) > 0; }
    /// Pads open now.
    int Connected() const { return static_cast<int>(pads_.size()); }
    /// Opens every pad SDL knows now (those plugged in before the game started also arrive as
    /// added-device events; opening twice is harmless).
    void OpenAll();
    /// Closes every pad (before SDL's controller subsystem ends).
    void CloseAll();

private:
    void Open(int deviceIndex);
    void Down(PadButton button);
    void Stick(SDL_GameControllerAxis axis, Sint16 value);

    std::map<PadButton, std::function<void()>> bindings_;
    std::set<PadButton> held_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0;  // -1, 0, 1: where the left stick points now
};

}  // namespace engine

#pragma once

#include <functional>

#include "platform/GameObject.hpp"

/// The small "Quit?" asked when Escape is pressed on the main screen: a second Escape, Enter or
/// its QUIT button ends the game; a click outside it, PLAY ON or any other key keeps playing.
/// The window's close button never asks.
class QuitConfirm : public engine::ComponentBase<QuitConfirm> {
public:
    /// Ends the game (set by the window).
    std::function<void()> quit;

    void Ask();
    void Confirm();
    void Cancel();
    bool IsAsking() const { return gameObject().ActiveInHierarchy(); }
};

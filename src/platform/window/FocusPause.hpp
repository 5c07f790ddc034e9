#pragma once

#include <functional>

#include <SDL.h>

#include "platform/Scene.hpp"

namespace engine {

/// Game time stands still while the player is away: the window lost the keyboard focus or was
/// minimised. Balls, countdowns, offer timers, tweens and waits all follow the scene's game
/// clock, so pausing the scene pauses them; `onChange` mutes the sound. Only the window feeds
/// it, so headless play never pauses.
class FocusPause {
public:
    /// Off for unattended window runs (screenshots): they never pause.
    bool enabled = true;
    /// Called with the new state each time the game pauses or resumes.
    std::function<void(bool paused)> onChange;

    /// Takes one SDL event; on a change of focus or of minimising it pauses or resumes `scene`.
    /// Returns whether the paused state changed.
    bool Handle(const SDL_Event& event, Scene& scene);
    bool Paused() const { return enabled && (!focused_ || minimised_); }

private:
    bool focused_ = true;  // a window that never hears of its focus plays on
    bool minimised_ = false;
};

}  // namespace engine

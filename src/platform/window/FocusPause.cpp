/*
 * Folds the window's focus and minimised events into a single paused state and passes its changes
 * on to the scene, the log and onChange.
 */
#include "platform/window/FocusPause.hpp"

#include "platform/Log.hpp"

namespace engine {

bool FocusPause::Handle(const SDL_Event& event, Scene& scene) {
    if (event.type != SDL_WINDOWEVENT) return false;
    const bool before = Paused();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: return false;
    }
    // Losing focus and then being minimised pauses once; play resumes only when both are undone.
    const bool paused = Paused();
    if (paused == before) return false;
    scene.SetPaused(paused);
    Log::Info(paused ? "Paused: the window is not in front" : "Resumed");
    if (onChange) onChange(paused);
    return true;
}

}  // namespace engine

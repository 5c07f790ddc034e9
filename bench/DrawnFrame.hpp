#pragma once
// A drawn frame in the benchmarks is one the rasteriser has finished. A player's window waits
// for that in its swap; the offscreen window's swap does not, and software GL then rasterises
// a dozen frames at once every dozenth frame, which makes per-frame figures meaningless.
#include <SDL.h>

#include "platform/Scene.hpp"
#include "platform/window/GameWindow.hpp"

/// Waits until everything sent to the window's renderer is drawn.
inline void FinishDrawing(engine::GameWindow& window) {
    using Finish = void (*)();
    static const auto finish = [] {
        // Only the OpenGL renderer has a context to finish; the software one draws at once.
        return SDL_GL_GetCurrentContext()
                   ? reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))
                   : nullptr;
    }();
    SDL_RenderFlush(window.NativeRenderer());
    if (finish) finish();
}

/// Draws and shows one frame of `scene`, and waits until it is drawn.
inline void DrawFrameAndWait(engine::GameWindow& window, const engine::Scene& scene) {
    window.DrawFrame(scene);
    FinishDrawing(window);
}

#pragma once

#include <string>

namespace app {

struct WindowModeOptions {
    std::string screenshot;  // save the canvas here after `frames` frames, then exit
    int frames = 90;
    // Staging for screenshots and demos: the board to show and balls dropping by themselves.
    int slots = 9;
    std::string risk = "low";
    float autodrop = 0;  // seconds between automatic drops; 0: off
    bool silent = false;
    std::string open;  // a screen shown at the start: leaderboard, settings, privacy or rankup
};

/// Plays in a window. Without a display: one clear line and a non-zero exit.
int RunWindow(const WindowModeOptions& options);

}  // namespace app

#pragma once

#include <string>
#include <vector>

#include "platform/physics/SlotCounts.hpp"

namespace app {

struct WindowModeOptions {
    std::string screenshot;   // save the canvas here after `frames` frames, then exit
    bool windowShot = false;  // the screenshot is the window's own pixels, not the canvas
    int frames = 90;
    // Staging for screenshots and demos: the board to show and balls dropping by themselves.
    int slots = engine::SlotCounts::kMin;
    std::string risk = "low";
    float autodrop = 0;  // seconds between automatic drops; 0: off
    /// An offer shown from the start: "card" (the house ad), a boost id ("no_risk_zone",
    /// "golden_ball", "multiply_gates", "jack_pot"), "row" or "gem"; empty: none.
    std::string offer;
    bool silent = false;
    // A screen shown at the start (leaderboard, settings, privacy, rankup, stats, a big-win
    // banner), or "replay": the first big win's replay, pressed as its banner offers it.
    std::string open;
    bool pad = false;  // the gamepad's focus ring and button hints shown from the start
    // Boosts: the boost buttons grant at once (developers), and boosts granted at start (staging).
    bool boostsFree = false;
    std::vector<std::string> boosts;  // norisk, golden, lines, jackpot
};

/// Plays in a window. Without a display: one clear line and a non-zero exit.
int RunWindow(const WindowModeOptions& options);

}  // namespace app

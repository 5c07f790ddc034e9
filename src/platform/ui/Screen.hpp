#pragma once

namespace engine {

/// A rectangle of the screen in pixels, origin at the bottom left.
struct SafeRect {
    float x = 0, y = 0, width = 1080, height = 1920;
};

/// The device screen as the game sees it: its pixel size and safe area. The window layer sets
/// them; headless runs keep a full-screen safe area at canvas size.
struct Screen {
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    static inline int width = kCanvasWidth;
    static inline int height = kCanvasHeight;
    static inline SafeRect safeArea{};

    /// Frame pacing asked for by the game (the window layer honours them).
    static inline int vSyncCount = 0;
    static inline int targetFrameRate = -1;
};

}  // namespace engine

#pragma once

#include <memory>
#include <optional>
#include <functional>
#include <string>

#include <SDL.h>

#include "platform/Scene.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/window/FocusPause.hpp"
#include "platform/window/FramePacer.hpp"
#include "platform/window/GamepadInput.hpp"
#include "platform/window/InputRouter.hpp"

namespace engine {

struct WindowOptions {
    std::string title = "Pinfall";
    int width = 540;  // window points
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;    // tools and tests that only take screenshots
    double targetFps = 60;  // used unless Screen::targetFrameRate asks for another rate
    /// The desktop's name for the game (WM_CLASS on X11, the app id on Wayland): the menu entry
    /// and the icon set carry it, so desktops match the window to them.
    std::string appId = PINFALL_APP_ID;
    /// PNG the window shows as its icon (_NET_WM_ICON); empty: none.
    std::string iconFile = {};
};

struct RunOptions {
    /// Save a screenshot of the canvas after this many frames, then stop (0 or less: never).
    int screenshotAfterFrames = 0;
    std::string screenshotPath;
    /// The screenshot is what the window shows (its output pixels, bars included) instead of
    /// the 1080x1920 canvas.
    bool screenshotOfWindow = false;
    /// Stop after this many frames (0 or less: run until closed).
    int maxFrames = 0;
    /// Seconds of game time per frame instead of the measured frame time, unpaced (0: measured
    /// and paced). Screenshots use it, so that a frame count always shows the same moment of
    /// play however fast the machine draws.
    float fixedFrameTime = 0;
    /// Runs when the loop ends (closed, quit by a signal, screenshot taken), before the scene
    /// quits: the game lands its balls here.
    std::function<void()> beforeQuit = nullptr;
    /// Runs once, right after the first frame is presented: start-up work the first picture
    /// need not wait for (the game opens its sound device here).
    std::function<void()> afterFirstFrame = nullptr;
    /// Game time stands still while the window is out of focus or minimised (not for
    /// screenshots, which run unattended).
    bool pauseWhenAway = true;
};

/// The game's window: owns the SDL window and renderer and runs the frame loop for a scene
/// (events, scene frame with the real frame time, draw, present, pacing). The canvas is
/// letterboxed into the window; Screen holds the canvas's size in pixels and its safe area.
class GameWindow {
public:
    struct OpenResult {
        std::unique_ptr<GameWindow> window;
        std::string error;  // one line for the player when `window` is null
    };
    /// Opens the window. Without a display (no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER,
    /// where SDL would quietly run offscreen) it returns an error that suggests headless play.
    static OpenResult Open(const WindowOptions& options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Why a window could not be seen, judged from the environment; empty when it can.
    static std::optional<std::string> DisplayProblem();

    /// Runs the loop until the window closes (or `options` stop it), then calls scene.Quit().
    /// Returns 0, or 1 when a screenshot was asked for and could not be saved.
    int Run(Scene& scene, const RunOptions& options = {});
    /// Ends the loop after the current frame (Escape on the last popup, a quit button).
    void RequestClose() { closing_ = true; }

    /// Handles pending window events; returns false once the window was asked to close.
    bool PumpEvents(Scene& scene);
    /// Draws the scene into the window and presents it.
    void DrawFrame(const Scene& scene);
    /// Draws the scene into a 1080x1920 canvas texture and reads it back (empty on failure).
    RgbaImage CaptureCanvas(const Scene& scene);
    /// Draws the scene into the window as a frame would and reads back the window's pixels at
    /// its output size, before they are presented (empty on failure).
    RgbaImage CaptureWindow(const Scene& scene);
    /// CaptureCanvas (or CaptureWindow), saved as PNG; logs and returns false when it cannot.
    bool SaveScreenshot(const Scene& scene, const std::string& path, bool ofWindow = false);

    InputRouter& Input() { return input_; }
    /// Pauses the game while the window is away; its `onChange` mutes the sound.
    FocusPause& Pause() { return pause_; }
    /// Gamepads, plugged in before or while the game runs.
    GamepadInput& Gamepad() { return gamepad_; }
    SceneRenderer& Renderer() { return *sceneRenderer_; }
    /// Where the canvas sits in the renderer's output pixels.
    const CanvasView& OutputView() const { return outputView_; }
    /// The SDL renderer in use ("opengl", "software", ...).
    std::string RendererName() const;
    SDL_Renderer* NativeRenderer() const { return renderer_; }

private:
    /// Shows the PNG `file` as the window's icon; one warning line when it cannot be read.
    void SetIcon(const std::string& file);
    GameWindow() = default;
    void UpdateLayout();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvasTarget_ = nullptr;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    InputRouter input_;
    FocusPause pause_;
    GamepadInput gamepad_;
    bool padsStarted_ = false;
    FramePacer pacer_;
    CanvasView windowView_;
    CanvasView outputView_;
    double defaultFps_ = 60;
    bool vsyncOn_ = false;  // what the renderer was last asked for
    bool closing_ = false;
    bool videoStarted_ = false;
};

}  // namespace engine

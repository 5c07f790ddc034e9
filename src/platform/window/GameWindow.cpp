/*
 * Opens the SDL window and drives the game in it. Open builds the window, its renderer and the
 * gamepads in steps and hands back either a finished window or an error text. Run then repeats one
 * cycle: pump events, advance the scene, draw, wait for the next frame. Two views of the canvas
 * are kept in step by UpdateLayout, one in output pixels for drawing and one in window units for
 * input. Captures draw the scene through the same renderer, so they belong on the thread that runs
 * the loop.
 */
#include "platform/window/GameWindow.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "platform/Log.hpp"
#include "platform/QuitSignals.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/StartupTrace.hpp"
#include "platform/render/CornerAtlas.hpp"
#include "platform/render/PngReader.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScreenOwner.hpp"

namespace engine {
namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

constexpr const char* kNoDisplay =
    "No display found (DISPLAY and WAYLAND_DISPLAY are not set): run `pinfall play --headless` "
    "to play without a window";

}  // namespace

// Naming a video driver is enough to pass, so a run on an offscreen driver needs no display
// variable.
std::optional<std::string> GameWindow::DisplayProblem() {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return std::string(kNoDisplay);
}

GameWindow::OpenResult GameWindow::Open(const WindowOptions& options) {
    OpenResult result;
    if (auto problem = DisplayProblem()) {
        result.error = *problem;
        return result;
    }
    // The rounded boxes' corner texels are painted while video starts and the window opens.
    CornerAtlas::PaintAhead();
    // Each early return below destroys self, and the destructor takes down whatever had been
    // started by then.
    std::unique_ptr<GameWindow> self(new GameWindow());
    // SDL 2 reads the window's class from these variables when it opens the display; a value
    // the player set wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        result.error = fmt::format("Cannot open the game window: {}", SDL_GetError());
        return result;
    }
    // Set only after success, so the destructor does not quit a subsystem that never started.
    self->videoStarted_ = true;
    StartupTrace::Mark("video");
    // Gamepads are welcome but not needed: without the subsystem the game plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        self->padsStarted_ = true;
        self->gamepad_.OpenAll();
    } else {
        Log::Warning(fmt::format("Gamepads cannot be used: {}", SDL_GetError()));
    }
    StartupTrace::Mark("gamepads");
    // SDL falls back to an invisible driver on its own when no display answers.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver chosen through the variable is let through, even an invisible one; only SDL's own
    // fallback is refused, since the game would run with nothing to see.
    if (!EnvSet("SDL_VIDEODRIVER") && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* named = std::getenv(EnvSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
        result.error = fmt::format(
            "The display {} does not answer: run `pinfall play --headless` to play without a "
            "window",
            named ? named : "");
        return result;
    }

    // SDL reads this hint when a texture is created, so it has to be set before the scene renderer
    // makes any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window opens hidden and is shown once it has its renderer: the OpenGL renderer makes
    // SDL replace the window with one of its own kind, and a shown first window would flash on
    // screen and vanish (and a script that found it would talk to a window that is gone).
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!self->window_) {
        result.error = fmt::format("Cannot open the game window: {}", SDL_GetError());
        return result;
    }
    if (!options.iconFile.empty()) self->SetIcon(options.iconFile);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Support for target textures is asked for here and in the software fallback because
    // CaptureCanvas draws into one.
    self->renderer_ = SDL_CreateRenderer(
        self->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!self->renderer_) {
        Log::Warning(
            fmt::format("No accelerated renderer ({}); drawing in software", SDL_GetError()));
        self->renderer_ = SDL_CreateRenderer(self->window_, -1,
                                             SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!self->renderer_) {
        result.error = fmt::format("Cannot draw in the game window: {}", SDL_GetError());
        return result;
    }
    if (!options.hidden) SDL_ShowWindow(self->window_);
    StartupTrace::Mark("renderer");
    self->sceneRenderer_ = std::make_unique<SceneRenderer>(self->renderer_);
    self->vsyncOn_ = options.vsync;
    self->defaultFps_ = options.targetFps;
    self->pacer_.SetTargetRate(options.targetFps);
    // Needs both window and renderer, and fills in the output size that the log line below prints.
    self->UpdateLayout();
    Log::Info(fmt::format("Window open: {} renderer, {}x{} pixels", self->RendererName(),
                          self->outputView_.outputWidth, self->outputView_.outputHeight));
    result.window = std::move(self);
    return result;
}

// A missing or unreadable icon is only logged; the window opens without it.
void GameWindow::SetIcon(const std::string& file) {
    const PngReader::Result read = PngReader::Load(file);
    if (!read.image) {
        Log::Warning(fmt::format("The window has no icon: {}", read.error));
        return;
    }
    // The surface borrows these pixels and SDL wants them writable, so the copy must outlive the
    // surface.
    RgbaImage image = *read.image;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(fmt::format("The window has no icon: {}", SDL_GetError()));
        return;
    }
    SDL_SetWindowIcon(window_, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    Log::Info(fmt::format("Window icon: {}", file));
}

// Tears down in reverse order of creation: textures before their renderer, the renderer before its
// window, and the subsystems last.
GameWindow::~GameWindow() {
    sceneRenderer_.reset();  // its textures belong to the renderer
    if (canvasTarget_) SDL_DestroyTexture(canvasTarget_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    gamepad_.CloseAll();  // the pads close before their subsystem
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string GameWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "none";
    return info.name;
}

// On a high-density display the two sizes differ: a window of 540x960 units may have 1080x1920
// output pixels. Drawing with the window's view, or reading the mouse with the output's, would
// then be off by a factor of two.
void GameWindow::UpdateLayout() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    outputView_ = CanvasView::Fit(ow, oh);
    windowView_ = CanvasView::Fit(ww, wh);
    // The game sees the letterboxed canvas as its screen; on a desktop all of it is safe.
    Screen::width = static_cast<int>(std::lround(outputView_.CanvasPixelWidth()));
    Screen::height = static_cast<int>(std::lround(outputView_.CanvasPixelHeight()));
    Screen::safeArea = {0, 0, float(Screen::width), float(Screen::height)};
}

// Empties the event queue once per frame and returns false once closing has been asked for. Window
// events are shared out first, then the gamepad gets its turn, and input_ receives what neither
// took.
bool GameWindow::PumpEvents(Scene& scene) {
    SDL_Event event;
    if (QuitSignals::Requested()) closing_ = true;
    // The queue is drained even after a quit event, so later events in the same batch still take
    // effect.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            closing_ = true;
        else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                closing_ = true;
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                UpdateLayout();
            else
                pause_.Handle(event, scene);
        } else if (gamepad_.Handle(event)) {
            // A pad's press counts as the player's input, as a click or a key does.
            if (event.type == SDL_CONTROLLERBUTTONDOWN) ScreenOwner::NoteInput(scene.Clock().time);
        } else {
            // Mouse positions arrive in window units, hence the window's view and not the
            // output's.
            input_.Handle(event, scene, windowView_);
        }
    }
    return !closing_;
}

void GameWindow::DrawFrame(const Scene& scene) {
    sceneRenderer_->Draw(scene, outputView_);
    StartupTrace::Mark("drawn");
    SettingsStore::WaitForShared();  // nothing is shown before it is stored
    SDL_RenderPresent(renderer_);
    StartupTrace::Mark("presented");
}

RgbaImage GameWindow::CaptureCanvas(const Scene& scene) {
    RgbaImage image;
    SettingsStore::WaitForShared();  // a picture shows nothing that is not stored
    // The target is made on the first capture and reused until the destructor frees it.
    if (!canvasTarget_) {
        canvasTarget_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              Screen::kCanvasWidth, Screen::kCanvasHeight);
        if (!canvasTarget_) {
            Log::Error(fmt::format("Cannot capture the canvas: {}", SDL_GetError()));
            return image;
        }
    }
    if (SDL_SetRenderTarget(renderer_, canvasTarget_) != 0) {
        Log::Error(fmt::format("Cannot capture the canvas: {}", SDL_GetError()));
        return image;
    }
    // A view of exactly the canvas size makes the picture independent of how large the window is.
    sceneRenderer_->Draw(scene, CanvasView::Fit(Screen::kCanvasWidth, Screen::kCanvasHeight));
    image.width = Screen::kCanvasWidth;
    image.height = Screen::kCanvasHeight;
    // Four bytes a pixel: 1080 * 1920 * 4 = 8,294,400. The cast comes first so that the product is
    // computed in size_t.
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    // Reads the current viewport, which for a target texture is the whole canvas.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             image.width * 4) != 0) {
        Log::Error(fmt::format("Cannot capture the canvas: {}", SDL_GetError()));
        // No pixels means failure, which is what SaveScreenshot tests for.
        image = {};
    }
    // Reached after a failed read as well; otherwise the next frame would be drawn into the
    // texture instead of the window.
    SDL_SetRenderTarget(renderer_, nullptr);
    return image;
}

RgbaImage GameWindow::CaptureWindow(const Scene& scene) {
    RgbaImage image;
    SettingsStore::WaitForShared();
    // Makes sure that the size, the drawing and the read below all refer to the window.
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(fmt::format("Cannot capture the window: {}", SDL_GetError()));
        return image;
    }
    sceneRenderer_->Draw(scene, outputView_);
    image.width = w;
    image.height = h;
    image.pixels.resize(std::size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * 4) != 0) {
        Log::Error(fmt::format("Cannot capture the window: {}", SDL_GetError()));
        image = {};
    }
    // Presenting comes after the read because SDL leaves the back buffer's contents undefined once
    // it has been presented.
    SDL_RenderPresent(renderer_);
    return image;
}

bool GameWindow::SaveScreenshot(const Scene& scene, const std::string& path, bool ofWindow) {
    const RgbaImage image = ofWindow ? CaptureWindow(scene) : CaptureCanvas(scene);
    if (image.pixels.empty()) return false;
    if (!PngWriter::Save(image, path)) return false;
    Log::Info(fmt::format("Screenshot saved: {}", path));
    return true;
}

// Returns 0, or 1 when the requested screenshot could not be saved. The order within a frame
// matters: events come before the scene's step so that input acts in the same frame, and the pause
// at the end is part of the time the next step covers.
int GameWindow::Run(Scene& scene, const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    // Cleared so that a window whose earlier run was closed can run again.
    closing_ = false;
    pause_.enabled = options.pauseWhenAway;
    int result = 0;
    long frames = 0;
    auto last = Clock::now();
    // The first frame has no previous one to measure against.
    float delta = options.fixedFrameTime > 0 ? options.fixedFrameTime : 1.0f / 60.0f;
    while (PumpEvents(scene)) {
        // A positive rate from the game wins over the window's own; at 0 or less the pacer goes
        // back to defaultFps_. The comparison matters because SetTargetRate restarts the pacer's
        // schedule.
        if (Screen::targetFrameRate > 0 && pacer_.TargetRate() != Screen::targetFrameRate)
            pacer_.SetTargetRate(Screen::targetFrameRate);
        else if (Screen::targetFrameRate <= 0 && pacer_.TargetRate() != defaultFps_)
            pacer_.SetTargetRate(defaultFps_);

        scene.Frame(delta);
        ++frames;
        // The game asks for vertical sync through Screen (once its components have started).
        if (const bool wanted = Screen::vSyncCount > 0; wanted != vsyncOn_) {
            if (SDL_RenderSetVSync(renderer_, wanted ? 1 : 0) != 0)
                Log::Warning(
                    fmt::format("Vertical sync cannot be switched here: {}", SDL_GetError()));
            vsyncOn_ = wanted;  // asked once, whatever the answer
        }
        // The capture takes the place of the normal draw: with a value of 3, the scene has stepped
        // three times, two frames were drawn, and the third goes to the file.
        if (options.screenshotAfterFrames > 0 && frames >= options.screenshotAfterFrames) {
            if (!SaveScreenshot(scene, options.screenshotPath, options.screenshotOfWindow))
                result = 1;
            break;
        }
        DrawFrame(scene);
        if (frames == 1 && options.afterFirstFrame) options.afterFirstFrame();
        // Checked before the wait, so a loop about to end does not sleep for another frame.
        if (closing_ || (options.maxFrames > 0 && frames >= options.maxFrames)) break;
        // With a fixed step, neither the pacer nor the clock is consulted: each frame advances the
        // scene by the same amount, however long it took to draw.
        if (options.fixedFrameTime > 0) {
            delta = options.fixedFrameTime;
            continue;
        }
        pacer_.Wait();
        // Measured after the wait, so delta spans the whole frame, from the end of one wait to the
        // end of the next.
        const auto now = Clock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    // The hook runs while the scene has not yet been told to quit, whichever way the loop ended.
    if (options.beforeQuit) options.beforeQuit();
    scene.Quit();
    return result;
}

}  // namespace engine

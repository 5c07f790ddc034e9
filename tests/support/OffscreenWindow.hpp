#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include <SDL.h>

#include "platform/Scene.hpp"
#include "platform/render/CanvasView.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/window/GameWindow.hpp"
#include "support/ScopedEnv.hpp"

namespace testing_support {

/// Runs `draw` into `target` (`width` x `height`) and reads its RGBA bytes back; an empty image
/// when the target cannot be drawn into or read.
inline engine::RgbaImage ReadBack(SDL_Renderer* renderer, SDL_Texture* target, int width,
                                  int height, const std::function<void()>& draw) {
    engine::RgbaImage image;
    if (!target || SDL_SetRenderTarget(renderer, target) != 0) return image;
    draw();
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             width * 4) != 0)
        image = {};
    SDL_SetRenderTarget(renderer, nullptr);
    return image;
}

/// A suite that draws in a hidden offscreen window, opened once per suite (`Suite`, the suite's
/// own class) and kept to the end of the process: closing it unloads the GL driver, whose
/// never-freed memory would then read as leaks under the sanitizers; the first frames compile
/// shaders. Without a renderer every test skips. `Base` is the suite's gtest base.
template <typename Suite, typename Base = ::testing::Test>
class OffscreenWindow : public Base {
protected:
    static void SetUpTestSuite() {
        const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        auto opened = engine::GameWindow::Open({.hidden = true});
        error_ = new std::string(opened.error);
        window_ = opened.window.release();
    }
    /// A suite's own SetUp calls this first and returns if the test was skipped.
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no renderer on this machine: " << *error_;
    }
    void TearDown() override {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }

    /// `scene` drawn as a window of `width` x `height` pixels shows it, read back.
    engine::RgbaImage DrawScene(engine::Scene& scene, int width, int height) {
        SDL_Renderer* renderer = window_->NativeRenderer();
        if (scratch_ && (scratchWidth_ != width || scratchHeight_ != height)) {
            SDL_DestroyTexture(scratch_);
            scratch_ = nullptr;
        }
        if (!scratch_) {
            scratch_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                         width, height);
            scratchWidth_ = width;
            scratchHeight_ = height;
        }
        return ReadBack(renderer, scratch_, width, height, [&] {
            window_->Renderer().Draw(scene, engine::CanvasView::Fit(width, height));
        });
    }

    static inline engine::GameWindow* window_ = nullptr;
    static inline std::string* error_ = nullptr;

private:
    SDL_Texture* scratch_ = nullptr;  // DrawScene's target, kept while its size holds
    int scratchWidth_ = 0, scratchHeight_ = 0;
};

}  // namespace testing_support

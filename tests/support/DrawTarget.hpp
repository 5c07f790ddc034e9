#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL.h>

#include "platform/window/GameWindow.hpp"

namespace testing_support {

/// A suite that draws into a small square texture of a hidden offscreen window and reads it
/// back. The window is opened once per suite and kept to the end: closing it unloads the GL
/// driver, whose never-freed memory would then read as leaks under the sanitizers.
template <int Size>
class DrawTarget : public ::testing::Test {
protected:
    static constexpr int kSize = Size;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window_ = engine::GameWindow::Open({.hidden = true}).window.release();
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no renderer on this machine";
        renderer = window_->NativeRenderer();
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                   kSize, kSize);
        ASSERT_NE(target, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (target) SDL_DestroyTexture(target);
    }

    /// Clears the target to `backdrop`, runs `draw` into it and returns its RGBA bytes.
    std::vector<Uint8> DrawOn(SDL_Color backdrop, const std::function<void()>& draw) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, backdrop.r, backdrop.g, backdrop.b, backdrop.a);
        SDL_RenderClear(renderer);
        draw();
        std::vector<Uint8> pixels(std::size_t{kSize} * kSize * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSize * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        return pixels;
    }

    static inline engine::GameWindow* window_ = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
};

}  // namespace testing_support

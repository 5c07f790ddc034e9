#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include <SDL.h>

#include "support/OffscreenWindow.hpp"

namespace testing_support {

/// A suite that draws into a small square texture of the hidden offscreen window (see
/// OffscreenWindow) and reads it back.
template <int Size>
class DrawTarget : public OffscreenWindow<DrawTarget<Size>> {
protected:
    static constexpr int kSize = Size;
    using Window = OffscreenWindow<DrawTarget<Size>>;

    void SetUp() override {
        Window::SetUp();
        if (this->IsSkipped()) return;
        renderer = Window::window_->NativeRenderer();
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                   kSize, kSize);
        ASSERT_NE(target, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (target) SDL_DestroyTexture(target);
        Window::TearDown();
    }

    /// Clears the target to `backdrop`, runs `draw` into it and returns its RGBA bytes.
    std::vector<Uint8> DrawOn(SDL_Color backdrop, const std::function<void()>& draw) {
        engine::RgbaImage image = ReadBack(renderer, target, kSize, kSize, [&] {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, backdrop.r, backdrop.g, backdrop.b, backdrop.a);
            SDL_RenderClear(renderer);
            draw();
        });
        image.pixels.resize(std::size_t{kSize} * kSize * 4);
        return std::move(image.pixels);
    }

    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
};

}  // namespace testing_support

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

namespace engine {

/// Where a string image lies: `page` (-1: nowhere) and its texel rectangle on that page.
struct AtlasSlot {
    int page = -1;
    SDL_Rect rect{0, 0, 0, 0};
};

/// Large textures that string images are packed onto in shelves, so that many texts share one
/// texture and go to SDL together. A full page starts another; past `pages` pages the least
/// recently used page is emptied and reused (its strings are made again when next shown). A
/// page used in the current frame is never emptied, as its quads may still be waiting to be
/// drawn: such a frame takes an extra page, given back at the next frame.
class TextAtlas {
public:
    struct Limits {
        int pageSize = 1024;  // texels a side; a larger image gets a page of its own size
        int pages = 6;
    };

    TextAtlas(SDL_Renderer* renderer, Limits limits);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    /// Copies `surface` onto a page, used in `frame`. Calls `onEmpty(page)` before a page's
    /// images are dropped, so that whoever points at them can forget them.
    AtlasSlot Place(SDL_Surface* surface, long frame);
    void Touch(int page, long frame);
    SDL_Texture* Texture(int page) const;
    /// Texel size of a page's texture.
    SDL_Point Size(int page) const;
    /// Pages holding a texture now.
    int PageCount() const;
    /// Gives back pages taken past the limit (none of them is in use any more).
    void NextFrame(long frame);
    void Clear();

    std::function<void(int page)> onEmpty;

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
        long lastUsed = 0;
    };
    bool Fit(Page& page, int w, int h, SDL_Point& at) const;
    int NewPage(int width, int height, long frame);
    void Empty(int index, bool destroy);

    SDL_Renderer* renderer_;
    Limits limits_;
    std::vector<Page> pages_;
    std::vector<std::uint32_t> scratch_;  // one image with its ring, on its way to a page
};

}  // namespace engine

/*
 * Packs images side by side in shelves on a few shared texture pages, so that many can be drawn
 * from one texture. Place finds room, uploads the pixels and returns the page index and rectangle,
 * which callers turn back into a texture with Texture. Pages carry the number of the frame that
 * last used them: a page used in the current frame is not emptied for room, so the page count may
 * pass the limit until NextFrame trims it. Before a page's content is given up to make room,
 * onEmpty is told its index, while slots on it still name the old images.
 */
#include "platform/render/TextAtlas.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/Log.hpp"

namespace engine {
namespace {

// Transparent texels right of and below every image: filtering never blends a neighbour in.
constexpr int kGap = 1;
// Four bytes a texel: Upload copies texels as 32-bit words and passes a pitch of w * 4, so both
// depend on this format.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

/// Writes an image with a ring of transparent texels around it. The ring lies in the gaps
/// of its neighbours (or off the page), so a page is never blanked: blanking a whole page
/// in the middle of a storm of new payout texts took several milliseconds of one frame.
void Upload(SDL_Texture* texture, SDL_Point pageSize, const SDL_Rect& rect,
            const SDL_Surface& image, std::vector<std::uint32_t>& scratch) {
    // The ring is cut off at the page's edge. A 10x5 image at (20, 8) gives x0 = 19, y0 = 7 and a
    // 12x7 block, its first texel at scratch index 1 * 12 + 1 = 13; at (0, 0) the block is 11x6
    // and starts with the image itself.
    const int x0 = std::max(rect.x - kGap, 0), y0 = std::max(rect.y - kGap, 0);
    const int x1 = std::min(rect.x + rect.w + kGap, pageSize.x);
    const int y1 = std::min(rect.y + rect.h + kGap, pageSize.y);
    const int w = x1 - x0, h = y1 - y0;
    scratch.assign(std::size_t(w) * h, 0);
    for (int row = 0; row < rect.h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(image.pixels) + std::size_t(row) * image.pitch);
        std::copy(from, from + rect.w,
                  scratch.begin() + std::ptrdiff_t(rect.y - y0 + row) * w + (rect.x - x0));
    }
    const SDL_Rect ringed{x0, y0, w, h};
    SDL_UpdateTexture(texture, &ringed, scratch.data(), w * 4);
}

}  // namespace

TextAtlas::TextAtlas(SDL_Renderer* renderer, Limits limits) : renderer_(renderer), limits_(limits) {
    limits_.pageSize = std::max(limits_.pageSize, 16);
    limits_.pages = std::max(limits_.pages, 1);
}

TextAtlas::~TextAtlas() { Clear(); }

// onEmpty is not called here, and page numbers start again from 0, so slots handed out earlier
// mean nothing afterwards.
void TextAtlas::Clear() {
    for (Page& page : pages_)
        if (page.texture) SDL_DestroyTexture(page.texture);
    pages_.clear();
}

SDL_Texture* TextAtlas::Texture(int page) const {
    return page >= 0 && page < int(pages_.size()) ? pages_[page].texture : nullptr;
}

SDL_Point TextAtlas::Size(int page) const {
    if (page < 0 || page >= int(pages_.size())) return {0, 0};
    return {pages_[page].width, pages_[page].height};
}

// Destroyed pages stay in pages_ as entries without a texture, which keeps the indices of the
// others unchanged; they do not count.
int TextAtlas::PageCount() const {
    return int(std::count_if(pages_.begin(), pages_.end(),
                             [](const Page& p) { return p.texture != nullptr; }));
}

// Place and NextFrame only empty pages whose lastUsed is below the frame they are given, so a
// touched page keeps its images for that frame.
void TextAtlas::Touch(int page, long frame) {
    if (page >= 0 && page < int(pages_.size())) pages_[page].lastUsed = frame;
}

// w and h include the gap. An image 21 high takes a shelf from 21 to 21 + 7 + 4 = 32 high, the
// lowest that has width left. On failure the page is unchanged.
bool TextAtlas::Fit(Page& page, int w, int h, SDL_Point& at) const {
    // The lowest shelf that takes the image without wasting much height, else a new shelf.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves)
        if (shelf.height >= h && shelf.height <= h + h / 3 + 4 && shelf.x + w <= page.width &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (page.nextY + h > page.height || w > page.width) return false;
        page.shelves.push_back({page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    at = {best->x, best->y};
    best->x += w;
    return true;
}

int TextAtlas::NewPage(int width, int height, long frame) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Warning(std::string("A text page cannot be made, texts are missing: ") +
                     SDL_GetError());
        return -1;
    }
    // The new texture's texels are not cleared: each Upload writes its own transparent ring.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Page page{texture, width, height, {}, 0, frame};
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i].texture) {
            pages_[i] = std::move(page);
            return int(i);
        }
    pages_.push_back(std::move(page));
    return int(pages_.size()) - 1;
}

// Without destroy the old texels remain and are overwritten as new images arrive. With it the
// entry stays as a hole that NewPage fills again.
void TextAtlas::Empty(int index, bool destroy) {
    if (onEmpty) onEmpty(index);
    Page& page = pages_[index];
    page.shelves.clear();
    page.nextY = 0;
    if (destroy) {
        SDL_DestroyTexture(page.texture);
        page = Page{};
    }
}

AtlasSlot TextAtlas::Place(SDL_Surface* surface, long frame) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return {};
    SDL_Surface* converted = surface->format->format == kFormat
                                 ? surface
                                 : SDL_ConvertSurfaceFormat(surface, kFormat, 0);
    if (!converted) return {};
    const int w = surface->w + kGap, h = surface->h + kGap;
    // The gap counts: with pages of 1024, an image 1023 wide still shares a page, one 1024 wide
    // gets its own. Such a page has no shelves, and its size keeps it out of the search below.
    const bool alone = w > limits_.pageSize || h > limits_.pageSize;

    int index = -1;
    SDL_Point at{0, 0};
    if (alone) {
        index = NewPage(w, h, frame);  // counted against the limit like any page
    } else {
        // The page in use most recently first: the newest one has room more often.
        std::vector<int> order;
        for (int i = 0; i < int(pages_.size()); ++i)
            if (pages_[i].texture && pages_[i].width == limits_.pageSize &&
                pages_[i].height == limits_.pageSize)
                order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return pages_[a].lastUsed > pages_[b].lastUsed; });
        for (int i : order)
            if (Fit(pages_[i], w, h, at)) {
                index = i;
                break;
            }
        if (index < 0) {
            int oldest = -1;
            // Below the limit oldest stays -1 and a page is added. The same happens at the limit
            // when every page was used in this frame.
            if (PageCount() >= limits_.pages)
                for (int i = 0; i < int(pages_.size()); ++i)
                    if (pages_[i].texture && pages_[i].lastUsed < frame &&
                        (oldest < 0 || pages_[i].lastUsed < pages_[oldest].lastUsed))
                        oldest = i;
            if (oldest >= 0) {
                // A page of another size (a large image's own) is given back rather than reused.
                const bool ownSize = pages_[oldest].width != limits_.pageSize ||
                                     pages_[oldest].height != limits_.pageSize;
                Empty(oldest, ownSize);
                index = ownSize ? NewPage(limits_.pageSize, limits_.pageSize, frame) : oldest;
            } else {
                index = NewPage(limits_.pageSize, limits_.pageSize, frame);
            }
            // Fit also reserves the place and sets `at`, so it has to run for a fresh page too.
            if (index >= 0 && !Fit(pages_[index], w, h, at)) index = -1;
        }
    }
    AtlasSlot slot;
    if (index >= 0) {
        slot = {index, {at.x, at.y, surface->w, surface->h}};
        Upload(pages_[index].texture, {pages_[index].width, pages_[index].height}, slot.rect,
               *converted, scratch_);
        pages_[index].lastUsed = frame;
    }
    // Only the converted copy is freed; the caller's surface stays the caller's.
    if (converted != surface) SDL_FreeSurface(converted);
    return slot;
}

void TextAtlas::NextFrame(long frame) {
    while (PageCount() > limits_.pages) {
        int oldest = -1;
        for (int i = 0; i < int(pages_.size()); ++i)
            if (pages_[i].texture && pages_[i].lastUsed < frame &&
                (oldest < 0 || pages_[i].lastUsed < pages_[oldest].lastUsed))
                oldest = i;
        if (oldest < 0) return;
        // Destroying, not just emptying, lowers PageCount, so the loop ends.
        Empty(oldest, true);
    }
}

}  // namespace engine

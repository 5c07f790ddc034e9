#include "platform/render/SpriteCache.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.hpp"

namespace engine {
namespace {

constexpr int kGap = 1;             // clear texels between pictures
constexpr long kForgetAfter = 120;  // frames a picture is kept without being asked for

std::uint64_t Hash(const void* data, std::size_t bytes, std::uint64_t h) {
    // Eight bytes a step: a box is a few kilobytes of vertices, asked about every frame.
    const auto* p = static_cast<const unsigned char*>(data);
    auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, bytes - i);
    mix(tail ^ (std::uint64_t{bytes} << 56));
    return h;
}

bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0;
}

}  // namespace

SpriteCache::~SpriteCache() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void SpriteCache::GiveUp() {
    Log::Info(std::string("Interface boxes are drawn as geometry every frame (") + SDL_GetError() +
              ")");
    failed_ = true;
}

bool SpriteCache::Ready() {
    if (texture_) return true;
    if (failed_ || !renderer_) return false;
    // Premultiplied colour: what blending the geometry into a clear texture leaves.
    const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 kTextureSize, kTextureSize);
    if (!texture_ || SDL_SetTextureBlendMode(texture_, premultiplied) != 0) {
        // A renderer without target textures or that blending draws every box as geometry.
        GiveUp();
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // texel for pixel
    return true;
}

std::optional<SpriteCache::Picture> SpriteCache::Find(const GeometryBatch& shapes) {
    const std::span<const SDL_Vertex> vertices = shapes.Vertices();
    if (!enabled_ || failed_ || vertices.size() < kMinVertices) return std::nullopt;
    float minX = vertices[0].position.x, minY = vertices[0].position.y;
    float maxX = minX, maxY = minY;
    for (const SDL_Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Whole pixels around the geometry, one to spare for its fading fringe.
    const float left = std::floor(minX) - 1, top = std::floor(minY) - 1;
    const SDL_Point size{static_cast<int>(std::ceil(maxX) - left) + 1,
                         static_cast<int>(std::ceil(maxY) - top) + 1};
    if (size.x <= 0 || size.y <= 0 || size.x > kTextureSize || size.y > kTextureSize)
        return std::nullopt;
    relative_.assign(vertices.begin(), vertices.end());
    for (SDL_Vertex& v : relative_) {
        v.position.x -= left;
        v.position.y -= top;
    }
    const std::span<const int> indices = shapes.Indices();
    SDL_Texture* texture = shapes.Texture();
    std::uint64_t key =
        Hash(relative_.data(), relative_.size() * sizeof(SDL_Vertex), 14695981039346656037ull);
    key = Hash(indices.data(), indices.size_bytes(), key);
    const auto textureId = reinterpret_cast<std::uintptr_t>(texture);
    key = Hash(&textureId, sizeof textureId, key);

    auto [at, added] = entries_.try_emplace(key);
    Entry& entry = at->second;
    const bool same =
        !added && entry.texture == texture && SameVertices(entry.vertices, relative_) &&
        std::equal(indices.begin(), indices.end(), entry.indices.begin(), entry.indices.end());
    if (!same) {  // new, or another geometry of the same hash: seen once, drawn as geometry
        entry.vertices = relative_;
        entry.indices.assign(indices.begin(), indices.end());
        entry.texture = texture;
        entry.size = size;
        entry.cell = {0, 0, 0, 0};
        entry.seen = frame_;
        return std::nullopt;
    }
    // Asked for in the frame before too: painted at the start of the next frame, all in one
    // switch of target before anything else is drawn (software GL hands a frame's work so far
    // to its threads at every switch).
    if (entry.cell.w == 0) {
        if (entry.seen == frame_ - 1) pending_.push_back(key);
        entry.seen = frame_;
        return std::nullopt;
    }
    entry.seen = frame_;
    Picture picture;
    picture.image.texture = texture_;
    picture.image.source = entry.cell;
    picture.image.pageSize = {kTextureSize, kTextureSize};
    picture.image.page = 0;
    picture.image.width = entry.cell.w;
    picture.image.height = entry.cell.h;
    picture.topLeft = {left, top};
    return picture;
}

bool SpriteCache::Place(SDL_Point size, SDL_Rect& cell) {
    // Shelves: pictures side by side in rows as high as their highest.
    if (shelfX_ + size.x > kTextureSize) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + size.y > kTextureSize || size.x > kTextureSize) return false;
    cell = {shelfX_, shelfY_, size.x, size.y};
    shelfX_ += size.x + kGap;
    shelfHeight_ = std::max(shelfHeight_, size.y);
    return true;
}

void SpriteCache::PaintPending() {
    if (pending_.empty() || !Ready()) return;
    // The renderer's state is put back as it was: the frame goes on drawing where it drew.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) {
        GiveUp();
        pending_.clear();
        return;
    }
    for (std::uint64_t key : pending_) {
        auto found = entries_.find(key);
        if (found == entries_.end() || found->second.cell.w != 0) continue;  // twice in a frame
        Entry& entry = found->second;
        SDL_Rect cell;
        if (!Place(entry.size, cell)) {
            full_ = true;
            break;
        }
        SDL_RenderSetClipRect(renderer_, &cell);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer_, &cell);
        relative_ = entry.vertices;
        for (SDL_Vertex& v : relative_) {
            v.position.x += float(cell.x);
            v.position.y += float(cell.y);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, entry.texture, relative_.data(),
                           static_cast<int>(relative_.size()), entry.indices.data(),
                           static_cast<int>(entry.indices.size()));
        entry.cell = cell;
        ++drawn_;
    }
    pending_.clear();
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

void SpriteCache::Empty() {
    entries_.clear();
    pending_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
}

void SpriteCache::NextFrame() {
    ++frame_;
    if (full_) {
        Empty();
        return;
    }
    PaintPending();
    if (frame_ % kForgetAfter != 0) return;
    // Pictures let go keep their texels until the texture is emptied; those that never made
    // it there (boxes that change every frame) hold only memory.
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.seen + kForgetAfter < frame_; });
}

}  // namespace engine

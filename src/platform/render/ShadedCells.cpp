#include "platform/render/ShadedCells.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Unit(Uint8 v) { return float(v) / 255; }
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

int ShadedCells::Width() { return kSlots * Span(kLevels[std::size(kLevels) - 1]); }

int ShadedCells::Height() {
    int height = 0;
    for (int size : kLevels) height += Span(size);
    return height;
}

SDL_Point ShadedCells::Origin(int slot, int level) {
    int top = 0;
    for (int l = 0; l < level; ++l) top += Span(kLevels[l]);
    return {slot * Span(kLevels[level]), top};
}

SDL_Color ShadedCells::Compose(SDL_Color body, SDL_Color highlight, SDL_Color tint) {
    // The highlight (white) over the tinted body: alpha h + e(1 - h), colour weighted by each
    // layer's share. Where nothing is inked the body's colour carries on, so filtering at the
    // edge blends towards the rim's own colour, as the body quad does.
    const float e = Unit(body.a), h = Unit(highlight.a);
    const float a = h + e * (1 - h);
    auto channel = [&](Uint8 grey, Uint8 t) {
        const float c = Unit(grey) * Unit(t);
        return Byte(a > 0 ? (h + (1 - h) * e * c) / a : c);
    };
    return {channel(body.r, tint.r), channel(body.g, tint.g), channel(body.b, tint.b), Byte(a)};
}

int ShadedCells::SlotFor(std::uint32_t rgb, long call, bool* paint) {
    *paint = false;
    if (last_ >= 0 && slots_[last_].used >= 0 && slots_[last_].rgb == rgb) {
        slots_[last_].used = call;
        return last_;
    }
    int free = -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[i];
        if (slot.used >= 0 && slot.rgb == rgb) {
            slot.used = call;
            return last_ = i;
        }
        // An empty slot first, else the one unused the longest, if long enough.
        const bool open = slot.used < 0 || slot.used + kStale < call;
        if (open && (free < 0 || slot.used < slots_[free].used)) free = i;
    }
    if (free < 0) return -1;
    slots_[free] = {rgb, call};
    *paint = true;
    return last_ = free;
}

}  // namespace engine

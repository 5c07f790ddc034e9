#pragma once

#include <array>
#include <cstdint>

#include <SDL.h>

namespace engine {

/// Cells for small shaded discs (balls, pins) in one opaque colour, with the body already
/// tinted and the highlight laid over it, so that such a disc is one triangle instead of a
/// body quad and a highlight quad: software GL pays for every vertex and triangle, and a
/// crowd of balls is mostly vertices. A cell has a wide clear border, since the triangle
/// around the disc reaches past the cell. This keeps which colour sits in which slot and
/// paints a slot's texels; the disc atlas holds them in its texture.
class ShadedCells {
public:
    /// Cell sizes in texels: the disc atlas's two smallest levels, where the crowds are.
    static constexpr int kLevels[] = {16, 32};
    /// Colours kept at once; one more in a single draw call is drawn the two-quad way.
    static constexpr int kSlots = 16;

    /// Clear texels around a cell `size` wide: room for the triangle and its filtering.
    static constexpr int Pad(int size) { return size / 2 + 3; }
    static constexpr int Span(int size) { return size + 2 * Pad(size); }
    /// The area of all slots at all levels, and where a slot's cell at `level` starts in it
    /// (the top left of its border).
    static int Width();
    static int Height();
    static SDL_Point Origin(int slot, int level);

    /// A body texel tinted by `tint` with the highlight's texel over it, as the two quads
    /// would blend onto the board: one colour and alpha (straight, not premultiplied).
    static SDL_Color Compose(SDL_Color body, SDL_Color highlight, SDL_Color tint);

    /// Draw calls a slot's colour must go unused before another colour takes its cell: a
    /// flashing pin has another colour every frame, and repainting a cell the frame still
    /// reads makes software GL finish everything drawn so far first.
    static constexpr long kStale = 600;

    /// The slot of colour `rgb` for a draw call numbered `call`; `paint` is set when the
    /// slot was given to this colour now and needs its texels. -1 (draw it the two-quad way)
    /// when no slot is empty or stale.
    int SlotFor(std::uint32_t rgb, long call, bool* paint);
    /// Forgets every colour (the texture was made anew).
    void Clear() {
        slots_ = {};
        last_ = -1;
    }

private:
    struct Slot {
        std::uint32_t rgb = 0;
        long used = -1;  // the draw call that last used it; -1: empty
    };
    std::array<Slot, kSlots> slots_{};
    int last_ = -1;  // the slot found last: a crowd comes in runs of one colour
};

}  // namespace engine

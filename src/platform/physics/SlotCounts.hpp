#pragma once

// The slot counts a board can have, 9 to 15. Every list kept per slot count (recorded-drop
// tables, trap layouts, cameras, board sections, slot-count buttons) is indexed by
// slot count - 9; the slot row keeps boxCount = slot count - 1.

namespace engine {

struct SlotCounts {
    static constexpr int kMin = 9;
    static constexpr int kMax = 15;
    static constexpr int kCount = kMax - kMin + 1;  ///< 7 slot counts

    /// The place of a slot count in a per-count list (9 slots -> 0).
    static constexpr int Index(int slotCount) { return slotCount - kMin; }
    /// The slot count at a place in a per-count list (0 -> 9 slots).
    static constexpr int AtIndex(int index) { return kMin + index; }
    static constexpr bool Valid(int slotCount) { return slotCount >= kMin && slotCount <= kMax; }
    /// The slot row's boxCount for a slot count, and back.
    static constexpr int BoxCount(int slotCount) { return slotCount - 1; }
    static constexpr int FromBoxCount(int boxCount) { return boxCount + 1; }
};

}  // namespace engine

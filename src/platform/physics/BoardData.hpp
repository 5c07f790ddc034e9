#pragma once

// The board as data: assets/board/board.json, written by scripts/gen_board.py. World units, the
// board centred on x = 0, y up. Every number is explicit; nothing here recomputes geometry.
//
// {
//   "physics":   {"gravity": [x, y], "step": s, "velocityIterations": 8, "positionIterations": 3},
//   "ball":      {"radius", "density", "friction", "restitution", "linearDamping",
//                 "angularDamping"},
//   "spawn":     {"y", "xMin", "xMax"},           the Spawner's height, recorded start x range
//   "materials": {"pin"|"wall"|"trap"|"divider"|"slot": {"friction", "restitution"}},
//   "base":      {"defaultTransformY", "rows": [[{"x", "y", "r"}, ...] x 8]},  rows 0-7
//   "sections":  [{"y", "pins": [{"x", "y", "r"}, ...]} x 6],  rows 8-13, for 10..15 slots
//   "slot":      {"xSpace", "positionSetValues", "body": shape, "divider": shape},
//                 body and divider in the slot's local coordinates; the divider stands on the
//                 slot's left edge; the leftmost slot has none (the left wall closes it)
//   "walls":     {"9": [shape, ...], ... "15": [...]},
//   "traps":     {"9": [shape + "replacesPin", ...], ... "15": [...]},
//                 a trap takes the place of one pin (index over the whole board, rows top
//                 down, each left to right); that pin is left out of the count's board
//   "xLines":    [{"y", "halfWidth", "halfHeight", "spawnY", "spawnXMin", "spawnXMax"}, ...],
//                 shared by every slot count; extra balls start on spawnY between the two x
//   "cameras":   [{"slots", "size", "x", "y"} x 7]   orthographic half height and position
// }
// shape: {"type": "circle", "x", "y", "r"} or {"type": "polygon", "points": [[x, y], ...]}
//
// Slot i of n (0 is the rightmost) sits at SlotX(n, i) on SlotRowY(n), the reference height
// (defaultTransformY for 9 slots, else the y of section n - 10) minus positionSetValues.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace engine {

/// What a board shape is, kept in the top digits of its userId (see BoardData::ShapeId).
enum class BoardPart : uint32_t { Pin = 1, Wall = 2, Trap = 3, Slot = 4, Divider = 5, XLine = 6 };

struct BoardMaterial {
    float friction = 0.0f;
    float restitution = 0.0f;
};

struct BoardPin {
    Vec2f center;
    float radius = 0.0f;
};

struct BoardSection {
    float y = 0.0f;  ///< the section's node height, reference for the slot row
    std::vector<BoardPin> pins;
};

struct BoardSpawn {
    float y = 0.0f;  ///< start height of every drop
    float xMin = 0.0f;
    float xMax = 0.0f;
};

struct BoardXLine {
    float y = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float spawnY = 0.0f;  ///< extra balls start at this height...
    float spawnXMin = 0.0f;
    float spawnXMax = 0.0f;  ///< ...between these x
};

struct BoardCamera {
    int slots = 0;
    float size = 0.0f;  ///< orthographic size: half the visible height, world units
    Vec2f position;
};

struct BoardData {
    PhysicsSettings physics;
    BallSpec ball;
    BoardSpawn spawn;
    BoardMaterial pinMaterial, wallMaterial, trapMaterial, dividerMaterial, slotMaterial;
    float defaultTransformY = 0.0f;
    std::vector<std::vector<BoardPin>> baseRows;  ///< rows 0-7, top row first
    std::vector<BoardSection> sections;           ///< section i = row 8 + i
    float xSpace = 0.4665f;
    float positionSetValues = 0.0f;
    StaticShape slotBody;  ///< slot-local geometry
    StaticShape divider;   ///< slot-local geometry, on the slot's left edge
    std::array<std::vector<StaticShape>, SlotCounts::kCount>
        walls;  ///< by slot count - 9, world geometry
    std::array<std::vector<StaticShape>, SlotCounts::kCount>
        traps;  ///< by slot count - 9, world geometry
    std::array<std::vector<int>, SlotCounts::kCount> trapPins;  ///< pin index each trap replaces
    std::vector<BoardXLine> xLines;
    std::vector<BoardCamera> cameras;  ///< by slot count - 9

    /// Reads and checks a board file. A missing or bad file logs one error and gives nullopt.
    static std::optional<BoardData> Load(const std::string& path);
    /// Same from text; `source` names it in the log line.
    static std::optional<BoardData> Parse(const std::string& text, const std::string& source);

    /// The board of `slotCount` slots for PhysicsWorld, in this fixed order: pins (base rows,
    /// then sections 0 .. slotCount - 10, each row left to right, without the pins the count's
    /// traps replace), walls, traps, slots 0 ..
    /// slotCount - 1 each followed by its divider (none for the leftmost), multiplier lines.
    /// A count outside 9..15 is logged and clamped.
    std::vector<StaticShape> StaticShapesFor(int slotCount) const;

    /// Centre x of slot `index` (0 = rightmost) of `slotCount`, computed in float exactly as the
    /// slot row lays its slots out.
    static float SlotX(int slotCount, int index, float xSpace);
    /// Height of the slot row (slot-local y = 0) for `slotCount`.
    float SlotRowY(int slotCount) const;
    /// Number of pin sites on the board of `slotCount` (traps included).
    int PinCount(int slotCount) const;

    /// Board shape ids are part * 1000 + index: pins count over the whole board, walls and
    /// traps within their count's list, slots and dividers by slot index, lines in list order.
    static uint32_t ShapeId(BoardPart part, int index);
    static BoardPart PartOf(uint32_t shapeId);
    static int IndexOf(uint32_t shapeId);

    static int ClampCount(int slotCount);
};

}  // namespace engine

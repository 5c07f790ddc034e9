/*
 * Checks the board and slot row files that ship with the game against the rules a ball drop relies
 * on, and checks how their loaders report bad input. The board is parsed once and shared
 * read-only; the parameterised tests turn it into a list of world shapes for one slot count at a
 * time and measure that list for order, gaps, walls, slopes and camera framing. Shape ids carry
 * both a part and an index, so the tests pick shapes by id and match them to pin sites and traps.
 * The error tests spoil the shipped text in one place, parse it again and read the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "platform/physics/BoardData.hpp"
#include "platform/physics/ShapeGeometry.hpp"
#include "platform/physics/SlotRowData.hpp"
#include "support/AssetFile.hpp"
#include "support/LogCapture.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace {

using engine::BoardData;
using engine::BoardPart;
using engine::ShapeGeometry;
using engine::SlotRowData;
using engine::StaticShape;
using engine::Vec2f;
using testing_support::AssetFile;

// Parsed on the first call and kept for the whole run, so the returned reference stays valid in
// later tests. A failed load is reported with EXPECT, because ASSERT cannot be used in a lambda
// that returns a value.
const BoardData& Board() {
    static const BoardData board = [] {
        auto loaded = BoardData::Load(AssetFile("board/board.json"));
        EXPECT_TRUE(loaded.has_value());
        return loaded.value_or(BoardData{});
    }();
    return board;
}

// A file that cannot be opened gives an empty string, not an error, so a caller notices only when
// its search or parse fails.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BoardPart Part(const StaticShape& s) { return BoardData::PartOf(s.userId); }

// Keeps the order of the list, which callers rely on: the first slot returned is slot 0, and traps
// come back in the order of the trapPins entries they are compared with.
std::vector<StaticShape> OfPart(const std::vector<StaticShape>& shapes, BoardPart part) {
    std::vector<StaticShape> out;
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(out),
                 [&](const StaticShape& s) { return Part(s) == part; });
    return out;
}

// The highest point: the centre plus the radius for a circle, the highest corner for a polygon,
// which must have at least one vertex.
float TopY(const StaticShape& s) {
    if (s.kind == StaticShape::Kind::Circle) return s.center.y + s.radius;
    float top = s.vertices[0].y;
    for (const Vec2f& v : s.vertices) top = std::max(top, v.y);
    return top;
}

// gtest builds a new fixture for each test and parameter, so every test gets its own shape list
// for n slots while the board behind it is shared.
class BoardCountTest : public ::testing::TestWithParam<int> {
protected:
    int n = GetParam();
    std::vector<StaticShape> shapes = Board().StaticShapesFor(GetParam());
    float diameter = 2.0f * Board().ball.radius;
};

// Walks the list with one running position and compares ids: the pins that are left, four wall
// pieces, the traps, slots with a divider between neighbours, then the multiplier lines. Other
// tests index the list by this order, so a change to it breaks them too.
TEST_P(BoardCountTest, ListFollowsTheOrderRuleWithValidShapes) {
    // There are n - 1 rows, and the row at index r holds r + 3 pins. For n = 9 that is 8 * 3 + 8 *
    // 7 / 2 = 52 sites (3 + 4 + ... + 10); for n = 15 it is 42 + 91 = 133.
    const int sites = (n - 1) * 3 + (n - 1) * (n - 2) / 2;
    ASSERT_EQ(Board().PinCount(n), sites);
    // The per-count lists start at 9 slots, so n = 9 reads entry 0 and n = 15 reads entry 6.
    const auto& replaced = Board().trapPins[n - 9];
    const std::vector<BoardPart> order = {BoardPart::Pin, BoardPart::Wall, BoardPart::Trap,
                                          BoardPart::Slot, BoardPart::XLine};
    size_t at = 0;
    // An ASSERT in here leaves only the lambda, not the test, so the checks after a failed run
    // still execute.
    auto expectRun = [&](BoardPart part, int count) {
        for (int i = 0; i < count; ++i, ++at) {
            ASSERT_LT(at, shapes.size());
            EXPECT_EQ(shapes[at].userId, BoardData::ShapeId(part, i)) << "shape " << at;
        }
    };
    for (int pin = 0; pin < sites; ++pin) {
        // A pin replaced by a trap is left out, but the pins after it keep their site number. Ids
        // therefore have gaps, and an id's index is a site, not a position in the list.
        if (std::find(replaced.begin(), replaced.end(), pin) != replaced.end()) continue;
        ASSERT_LT(at, shapes.size());
        EXPECT_EQ(shapes[at++].userId, BoardData::ShapeId(BoardPart::Pin, pin));
    }
    expectRun(BoardPart::Wall, 4);
    const int traps = static_cast<int>(Board().traps[n - 9].size());
    EXPECT_EQ(replaced.size(), static_cast<size_t>(traps));
    EXPECT_GE(traps, 3);
    EXPECT_LE(traps, 6);
    expectRun(BoardPart::Trap, traps);
    for (int i = 0; i < n; ++i) {
        // Covers both reads of this turn, the slot and its divider. It also holds on the last
        // turn, which has no divider, because the multiplier lines follow.
        ASSERT_LT(at + 1, shapes.size());
        EXPECT_EQ(shapes[at++].userId, BoardData::ShapeId(BoardPart::Slot, i));
        if (i < n - 1) {
            EXPECT_EQ(shapes[at++].userId, BoardData::ShapeId(BoardPart::Divider, i));
        }
    }
    const int lines = static_cast<int>(Board().xLines.size());
    EXPECT_GE(lines, 6);
    EXPECT_LE(lines, 8);
    expectRun(BoardPart::XLine, lines);
    EXPECT_EQ(at, shapes.size());

    for (const StaticShape& s : shapes) {
        EXPECT_EQ(ShapeGeometry::Problem(s), "") << "shape " << s.userId;
        EXPECT_EQ(s.sensor, Part(s) == BoardPart::XLine) << "shape " << s.userId;
    }
}

// Rebuilds the pin sites from the row data, then checks that the generated pins, the traps and the
// slot edges agree with them.
TEST_P(BoardCountTest, PinsFormTheTriangleOverTheSlotBoundaries) {
    const float s = Board().xSpace;
    std::vector<Vec2f> sites;  // every pin site, rows top down, each left to right
    for (int row = 0; row < n - 1; ++row) {
        // The first 8 rows are shared by all counts; each slot beyond 9 adds one section with one
        // more row. With n = 11 the rows 8 and 9 come from sections 0 and 1.
        const auto& pins = row < 8 ? Board().baseRows[row] : Board().sections[row - 8].pins;
        ASSERT_EQ(pins.size(), static_cast<size_t>(row + 3));
        for (int k = 0; k < row + 3; ++k) {
            // Pins are centred on x = 0 with one xSpace between them. Row 0 has k = 0, 1, 2 and so
            // lies at -s, 0 and s; row 1 lies at -1.5s, -0.5s, 0.5s and 1.5s.
            EXPECT_NEAR(pins[k].center.x, s * (static_cast<float>(k) - (row + 2) * 0.5f), 1e-5f);
            EXPECT_EQ(pins[k].center.y, pins[0].center.y);  // a level row
            if (row > 0) {
                EXPECT_LT(pins[k].center.y, sites.front().y);
            }
            sites.push_back(pins[k].center);
        }
    }
    for (const StaticShape& pin : OfPart(shapes, BoardPart::Pin)) {
        // Looked up by the index in the id, since the position in the filtered list shifts after
        // each replaced pin.
        const Vec2f site = sites[BoardData::IndexOf(pin.userId)];
        EXPECT_EQ(pin.center.x, site.x);
        EXPECT_EQ(pin.center.y, site.y);
    }
    // Each trap stands on the site of the pin it replaces.
    const auto traps = OfPart(shapes, BoardPart::Trap);
    for (size_t i = 0; i < traps.size(); ++i) {
        const Vec2f site = sites[Board().trapPins[n - 9][i]];
        EXPECT_EQ(ShapeGeometry::DistanceToPoint(traps[i], site), 0.0f) << "trap " << i;
    }
    // The bottom row's n + 1 pins stand over the n + 1 slot edges.
    const size_t bottom = sites.size() - static_cast<size_t>(n + 1);
    // Slots are numbered from right to left but pins from left to right, hence the reversed index.
    // For n = 9, slot 0 has its centre at 4s and its right edge at 4.5s, which is where pin 9 of
    // the bottom row stands.
    for (int i = 0; i < n; ++i) {
        const float right = BoardData::SlotX(n, i, s) + s * 0.5f;
        EXPECT_NEAR(sites[bottom + n - i].x, right, 1e-5f) << "slot " << i;
    }
    const auto pins = OfPart(shapes, BoardPart::Pin);
    // The slot row sits right under the bottom row, with room for a ball to pass.
    const float rowY = Board().SlotRowY(n);
    const float gap = pins.back().center.y - pins.back().radius - rowY;
    EXPECT_GT(gap, diameter);
    EXPECT_LT(gap, 4.0f * diameter);
    EXPECT_FLOAT_EQ(BoardData::SlotX(9, 0, s), 1.866f);
    EXPECT_FLOAT_EQ(BoardData::SlotX(15, 14, s), -3.2655f);
}

// Where a ball could touch two shapes at once, the order Box2D solves them in can depend on
// other balls, and a replay breaks. Slots are the exception: touching one ends the drop.
TEST_P(BoardCountTest, GapsBetweenShapesAreWiderThanTheBall) {
    std::vector<StaticShape> solid;
    for (const StaticShape& s : shapes) {
        if (!s.sensor && Part(s) != BoardPart::Slot) solid.push_back(s);
    }
    // Compares each pair once. Multiplier lines are left out because they are sensors, which do
    // not push a ball.
    for (size_t a = 0; a < solid.size(); ++a) {
        for (size_t b = a + 1; b < solid.size(); ++b) {
            // Wall pieces 0 and 1 make one wall, 2 and 3 the other, so halving the index tells
            // which wall a piece belongs to.
            const bool oneWall =
                Part(solid[a]) == BoardPart::Wall && Part(solid[b]) == BoardPart::Wall &&
                BoardData::IndexOf(solid[a].userId) / 2 == BoardData::IndexOf(solid[b].userId) / 2;
            if (oneWall) continue;  // the two pieces of one wall meet at their joint
            EXPECT_GT(ShapeGeometry::Gap(solid[a], solid[b]), diameter + 0.02f)
                << "shapes " << solid[a].userId << " and " << solid[b].userId;
        }
    }
}

// Scans ball centres over the slot row on a 0.004 grid, drops those where a wall or divider is in
// the way, and requires that a ball touching a slot touches just that one. Touching two would
// leave the result of the drop open.
TEST_P(BoardCountTest, ABallInTheSlotRowTouchesOneSlotAtMost) {
    const auto slots = OfPart(shapes, BoardPart::Slot);
    std::vector<StaticShape> blockers;
    for (const StaticShape& s : shapes) {
        if (Part(s) == BoardPart::Divider || Part(s) == BoardPart::Wall) blockers.push_back(s);
    }
    const float r = Board().ball.radius;
    const float rowY = Board().SlotRowY(n);
    const float halfRow = Board().xSpace * static_cast<float>(n) * 0.5f;
    int free = 0;
    for (float x = -halfRow - 0.5f; x <= halfRow + 0.5f; x += 0.004f) {
        // A ball resting at the height of the row has its centre at rowY + r, so the scan starts
        // one grid step below that.
        for (float y = rowY + r - 0.004f; y < rowY + 0.5f; y += 0.004f) {
            const bool blocked =
                std::any_of(blockers.begin(), blockers.end(), [&](const StaticShape& s) {
                    return ShapeGeometry::DistanceToPoint(s, {x, y}) <
                           r - 0.005f;  // Box2D lets a ball sink a little
                });
            if (blocked) continue;
            int touching = 0;
            // Contact is counted 0.005 early, as blocking is counted 0.005 late, so both
            // tolerances make the test stricter.
            for (const StaticShape& s : slots)
                touching += ShapeGeometry::DistanceToPoint(s, {x, y}) < r + 0.005f;
            if (touching == 0) continue;
            ++free;
            ASSERT_EQ(touching, 1) << "ball at " << x << "," << y;
        }
    }
    // Without this the test would pass when no scanned position reached a slot at all.
    EXPECT_GT(free, 0);
}

// Slot 0 is the rightmost, so the right wall must meet the first slot and the left wall the last.
// The tiny limit on each gap asks for pieces that join, leaving no opening at a corner.
TEST_P(BoardCountTest, WallsCloseTheBoardOnTheOuterSlots) {
    const auto walls = OfPart(shapes, BoardPart::Wall);
    const auto slots = OfPart(shapes, BoardPart::Slot);
    ASSERT_EQ(walls.size(), 4u);
    // Pieces 1 and 3 are the lower pieces, right and left; they end on the outer slot corners.
    EXPECT_LT(ShapeGeometry::Gap(walls[1], slots.front()), 1e-4f);
    EXPECT_LT(ShapeGeometry::Gap(walls[3], slots.back()), 1e-4f);
    EXPECT_LT(ShapeGeometry::Gap(walls[0], walls[1]), 1e-4f);
    EXPECT_LT(ShapeGeometry::Gap(walls[2], walls[3]), 1e-4f);
    // They reach up to the spawn height, so no ball can leave over them.
    for (int i : {0, 2}) EXPECT_GE(TopY(walls[i]), Board().spawn.y);
}

// A ball resting anywhere but in a slot would never land.
TEST_P(BoardCountTest, NothingButSlotsHasAFlatTop) {
    for (const StaticShape& s : shapes) {
        if (s.kind != StaticShape::Kind::Polygon || s.sensor || Part(s) == BoardPart::Slot)
            continue;
        const size_t count = s.vertices.size();
        for (size_t i = 0; i < count; ++i) {
            const Vec2f a = s.vertices[i], b = s.vertices[(i + 1) % count];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            // An upward-facing edge gives a value near 1. The edge from (1, 0) to (-1, 0) has
            // length 2 and gives -(-2) / 2 = 1, which fails; the limit of 0.9 asks for a slope of
            // at least about 26 degrees. An edge of zero length gives NaN and fails as well.
            const float normalY = -(b.x - a.x) / length;  // outward normal of a CCW edge: (dy, -dx)
            EXPECT_LT(normalY, 0.9f) << "shape " << s.userId << " edge " << i;
        }
    }
}

TEST_P(BoardCountTest, TrapsSitAmongThePins) {
    const auto pins = OfPart(shapes, BoardPart::Pin);
    const float topY = pins.front().center.y, bottomY = pins.back().center.y;
    for (const StaticShape& trap : OfPart(shapes, BoardPart::Trap)) {
        // The height compared is a circle's centre, or the middle between the highest and lowest
        // corner of a polygon.
        const float y = trap.kind == StaticShape::Kind::Circle
                            ? trap.center.y
                            : (TopY(trap) +
                               [&] {
                                   float low = trap.vertices[0].y;
                                   for (const Vec2f& v : trap.vertices) low = std::min(low, v.y);
                                   return low;
                               }()) *
                                  0.5f;
        EXPECT_LE(y, topY);
        EXPECT_GE(y, bottomY);
    }
}

TEST_P(BoardCountTest, MultiplierLinesAndTheirExtraBallsFitInside) {
    const float r = Board().ball.radius;
    const auto walls = OfPart(shapes, BoardPart::Wall);
    for (size_t i = 0; i < Board().xLines.size(); ++i) {
        const auto& line = Board().xLines[i];
        // The multiplier lines close the list in their own order, so line i is found by counting
        // from the end.
        const StaticShape& sensor = shapes[shapes.size() - Board().xLines.size() + i];
        for (const StaticShape& wall : walls) EXPECT_GT(ShapeGeometry::Gap(sensor, wall), 0.0f);
        // Extra balls start clear of every solid shape and below their own line.
        for (float x = line.spawnXMin; x <= line.spawnXMax; x += 0.01f) {
            for (const StaticShape& s : shapes) {
                // Other lines are skipped, but the ball's own line is not: an extra ball must also
                // start clear of the line it belongs to.
                if (s.sensor && s.userId != sensor.userId) continue;
                EXPECT_GT(ShapeGeometry::DistanceToPoint(s, {x, line.spawnY}), r + 0.003f)
                    << "line " << i << " x " << x << " shape " << s.userId;
            }
        }
        EXPECT_LT(line.spawnY, line.y);
    }
}

TEST_P(BoardCountTest, SpawnAndCameraFrameTheBoard) {
    const BoardData& b = Board();
    const float r = b.ball.radius;
    for (float x : {b.spawn.xMin, b.spawn.xMax}) {
        for (const StaticShape& s : shapes) {
            EXPECT_GT(ShapeGeometry::DistanceToPoint(s, {x, b.spawn.y}), r + 0.1f) << s.userId;
        }
    }
    EXPECT_GT(b.spawn.xMax - b.spawn.xMin, 0.1f);
    const auto& camera = b.cameras[n - 9];
    EXPECT_EQ(camera.slots, n);
    // 1080x1920 portrait; texts take the top 18%, buttons the bottom 22%.
    const float halfWidth = camera.size * 1080.0f / 1920.0f;
    // Measured up from the lower edge of the view. The band runs from 0.56 sizes below the camera
    // to 0.64 sizes above it.
    const float bandTop = camera.position.y - camera.size + 0.82f * 2.0f * camera.size;
    const float bandBottom = camera.position.y - camera.size + 0.22f * 2.0f * camera.size;
    for (const StaticShape& s : shapes) {
        const std::vector<Vec2f> points =
            s.kind == StaticShape::Kind::Circle ? std::vector<Vec2f>{s.center} : s.vertices;
        for (const Vec2f& p : points) {
            EXPECT_LT(std::abs(p.x - camera.position.x), halfWidth) << s.userId;
            EXPECT_LT(p.y, bandTop) << s.userId;
            EXPECT_GT(p.y, bandBottom) << s.userId;
        }
    }
    EXPECT_LT(b.spawn.y, bandTop);
}

// The end of Range is excluded, so the counts run from 9 to 15. That matches the n - 9 and n - 10
// indices used above.
INSTANTIATE_TEST_SUITE_P(SlotCounts, BoardCountTest, ::testing::Range(9, 16));

// Nine slots have no section and take the default height. From 10 on, the last section in use sets
// it: n = 10 reads section 0, n = 15 reads section 5. Both heights must equal that of the lowest
// pin row, or the slot row would drift away from the pins.
TEST(BoardDataTest, SectionsAndBaseGiveTheSlotRowItsHeight) {
    const BoardData& b = Board();
    EXPECT_FLOAT_EQ(b.SlotRowY(9), b.defaultTransformY - b.positionSetValues);
    for (int n = 10; n <= 15; ++n) {
        EXPECT_FLOAT_EQ(b.SlotRowY(n), b.sections[n - 10].y - b.positionSetValues);
        EXPECT_FLOAT_EQ(b.sections[n - 10].y, b.sections[n - 10].pins[0].center.y);
    }
    EXPECT_FLOAT_EQ(b.defaultTransformY, b.baseRows.back()[0].center.y);
}

TEST(BoardDataTest, ShapeIdsRoundTrip) {
    for (BoardPart part : {BoardPart::Pin, BoardPart::Wall, BoardPart::Trap, BoardPart::Slot,
                           BoardPart::Divider, BoardPart::XLine}) {
        for (int index : {0, 14, 118}) {
            const uint32_t id = BoardData::ShapeId(part, index);
            EXPECT_EQ(BoardData::PartOf(id), part);
            EXPECT_EQ(BoardData::IndexOf(id), index);
        }
    }
}

TEST(BoardDataTest, CountOutsideTheRangeIsLoggedAndClamped) {
    testing_support::LogCapture log;
    EXPECT_EQ(Board().StaticShapesFor(20).size(), Board().StaticShapesFor(15).size());
    // One entry for two calls also shows that the valid count of 15 logs nothing.
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("Board for 20 slots does not exist, using 15"));
}

// One way to spoil the board file, with a part of the message it must cause. An empty from makes
// to the whole text.
struct BadBoard {
    const char* name;
    std::string from, to;  // text replaced in the shipped file
    const char* message;
};

// gtest finds this by its name and prints the case's name in place of the raw bytes of the struct.
void PrintTo(const BadBoard& bad, std::ostream* out) { *out << bad.name; }

class BadBoardTest : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BadBoardTest, LogsOneErrorAndGivesNothing) {
    const BadBoard& bad = GetParam();
    std::string text = ReadText(AssetFile("board/board.json"));
    if (!bad.from.empty()) {
        // Only the first match is replaced, and the text must match the file's layout exactly,
        // spaces and line breaks included. The assert below stops a case that would otherwise
        // parse an unchanged file after the layout changes.
        const size_t at = text.find(bad.from);
        ASSERT_NE(at, std::string::npos) << bad.from;
        text.replace(at, bad.from.size(), bad.to);
    } else {
        text = bad.to;
    }
    testing_support::LogCapture log;
    EXPECT_FALSE(BoardData::Parse(text, "test.json").has_value());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("Board data test.json is unusable")) << log.entries[0].text;
    EXPECT_TRUE(log.Contains(bad.message)) << log.entries[0].text;
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores. ShortBaseRow adds a pin in front of the first row, giving it 4 where 3 are
// required.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBoardTest,
    ::testing::Values(BadBoard{"NotJson", "", "{\"physics\": ", "parse error"},
                      BadBoard{"NoCameras", "\"cameras\"", "\"kameras\"", "cameras"},
                      BadBoard{"ShortBaseRow", "\"rows\": [\n   [\n    {",
                               "\"rows\": [\n   [\n    {\"x\": 9, \"y\": 9, \"r\": 0.1}, {",
                               "base row 0 must hold 3 pins"},
                      BadBoard{"UnknownShape", "\"type\": \"circle\"", "\"type\": \"star\"",
                               "unknown shape type"},
                      BadBoard{"TextForNumber", "\"step\": 0.02", "\"step\": \"fast\"",
                               "'step' must be a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is not there has its own message, apart from the one for content that cannot be
// used.
TEST(BoardDataTest, MissingFileLogsOneError) {
    testing_support::LogCapture log;
    EXPECT_FALSE(BoardData::Load("/nonexistent/board.json").has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Board data /nonexistent/board.json is missing"),
              1);
}

// --- Slot row values --------------------------------------------------------------------

TEST(SlotRowDataTest, EveryListFitsItsCountAndOffersEveryKindOfDrop) {
    const auto data = SlotRowData::Load(AssetFile("board/slots.json"));
    ASSERT_TRUE(data.has_value());
    EXPECT_GT(data->xValue, 1.0f);
    EXPECT_GE(data->dropPercentage, 0);
    EXPECT_LE(data->dropPercentage, 100);
    for (int n = engine::SlotCounts::kMin; n <= engine::SlotCounts::kMax; ++n) {
        const auto& v = data->For(n);
        ASSERT_EQ(v.colors.size(), static_cast<size_t>(n));
        ASSERT_EQ(v.pitch.size(), static_cast<size_t>(n));
        for (float p : v.pitch) {
            EXPECT_GE(p, 0.8f);
            EXPECT_LE(p, 1.6f);
        }
        // Holds pointers to the lists in data, not copies; the names serve only to label failures.
        const std::map<std::string, const std::vector<float>*> lists = {
            {"low", &v.low}, {"mid", &v.mid}, {"high", &v.high}};
        for (const auto& [risk, list] : lists) {
            const auto& m = *list;
            ASSERT_EQ(m.size(), static_cast<size_t>(n)) << risk << n;
            // Each list reads the same from both ends: with n = 9, slot 0 equals slot 8 and slot 4
            // is its own mirror. The check on the front value further down therefore covers both
            // edges.
            for (int i = 0; i < n; ++i) EXPECT_EQ(m[i], m[n - 1 - i]) << risk << n << " slot " << i;
            // The three any_of checks split the multipliers at 1 and at xValue. Each range needs
            // at least one slot, so that each risk can end in a loss, a plain win and a big one.
            EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](float x) { return x < 1.0f; }))
                << risk << n;
            EXPECT_TRUE(std::any_of(m.begin(), m.end(),
                                    [&](float x) { return x >= 1.0f && x < data->xValue; }))
                << risk << n;
            EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](float x) { return x >= data->xValue; }))
                << risk << n;
            EXPECT_EQ(*std::max_element(m.begin(), m.end()), m.front())
                << risk << n;  // edges pay most
        }
        // A higher risk must pay more at the edges, and its worst slot must pay no more than the
        // worst slot of low risk.
        EXPECT_LT(v.low.front(), v.mid.front());
        EXPECT_LT(v.mid.front(), v.high.front());
        EXPECT_LE(*std::min_element(v.high.begin(), v.high.end()),
                  *std::min_element(v.low.begin(), v.low.end()));
    }
    EXPECT_GE(data->For(15).high.front(), 500.0f);
}

TEST(SlotRowDataTest, WrongLengthLogsOneError) {
    std::string text = ReadText(AssetFile("board/slots.json"));
    const std::string from = "\"pitch\": [";
    // Puts one extra entry into the first pitch list of the file. The expected message shows that
    // this is the list for 9 slots, which then holds 10.
    text.replace(text.find(from), from.size(), "\"pitch\": [1.0, ");
    testing_support::LogCapture log;
    EXPECT_FALSE(SlotRowData::Parse(text, "slots.json").has_value());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(
        log.Contains("Slot data slots.json is unusable: counts.9.pitch holds 10 entries, not 9"))
        << log.entries[0].text;
}

}  // namespace

/*
 * Turns the board's JSON text into checked data and builds from it the fixed shapes of a board
 * with a given number of slots. Load() reads the text and passes it to Parse(), where the reading
 * helpers throw on the first problem; Parse() catches that, logs it and returns nothing, so a
 * caller gets a whole board or none. StaticShapesFor() then indexes the lists without checks of
 * its own and relies on the sizes ReadBoard() has enforced. Pins are numbered through the base
 * rows and on through the sections, and trap data, PinCount() and shape ids share that numbering.
 */
#include "platform/physics/BoardData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/JsonCheck.hpp"
#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"
#include "platform/physics/ShapeGeometry.hpp"

namespace engine {
namespace {

using nlohmann::json;

// JSON numbers are read as double and cast once, so every build gets the same floats. Every
// number of the board lies within +-kFar world units (checked before the board is read).
constexpr double kFar = 1000.0;

float F(const json& j, const char* key) {
    const json* value = json_check::Optional(j, key);
    if (value == nullptr) throw std::runtime_error(fmt::format("'{}' is missing", key));
    if (!value->is_number()) throw std::runtime_error(fmt::format("'{}' must be a number", key));
    return static_cast<float>(value->get<double>());
}

int Whole(const json& j, const char* key, int low, int high) {
    const json* value = json_check::Optional(j, key);
    if (value == nullptr) throw std::runtime_error(fmt::format("'{}' is missing", key));
    return json_check::Whole(*value, key, low, high);
}

// Exactly two numbers are accepted, so a third coordinate is an error and is not dropped silently.
Vec2f Point(const json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::runtime_error("a point must be [x, y]");
    return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
}

const json& List(const json& j, const char* key) {
    const json* value = json_check::Optional(j, key);
    if (value == nullptr) throw std::runtime_error(fmt::format("'{}' is missing", key));
    if (!value->is_array()) throw std::runtime_error(fmt::format("'{}' must be a list", key));
    return *value;
}

BoardMaterial ReadMaterial(const json& j) { return {F(j, "friction"), F(j, "restitution")}; }

// Reads the geometry from the entry, while friction and restitution come from the material of the
// part it belongs to. The userId is left alone, since it depends on the shape's place in a board's
// list and is set in StaticShapesFor().
StaticShape ReadShape(const json& j, const BoardMaterial& material) {
    StaticShape shape;
    const json* kind = json_check::Optional(j, "type");
    if (kind == nullptr || !kind->is_string())
        throw std::runtime_error("a shape needs a \"type\" text");
    const std::string type = kind->get<std::string>();
    if (type == "circle") {
        shape.kind = StaticShape::Kind::Circle;
        shape.center = {F(j, "x"), F(j, "y")};
        shape.radius = F(j, "r");
    } else if (type == "polygon") {
        shape.kind = StaticShape::Kind::Polygon;
        for (const json& p : List(j, "points")) shape.vertices.push_back(Point(p));
    } else {
        throw std::runtime_error(fmt::format("unknown shape type '{}'", type));
    }
    // An empty text means the geometry is usable. Any other text becomes the error that Parse()
    // logs.
    const std::string problem = ShapeGeometry::Problem(shape);
    if (!problem.empty()) throw std::runtime_error(problem);
    shape.friction = material.friction;
    shape.restitution = material.restitution;
    return shape;
}

std::vector<BoardPin> ReadPins(const json& j) {
    if (!j.is_array()) throw std::runtime_error("a row of pins must be a list");
    std::vector<BoardPin> pins;
    for (const json& p : j) {
        pins.push_back({{F(p, "x"), F(p, "y")}, F(p, "r")});
        // Tested after the cast to float, so a tiny positive number that turns into 0 is refused
        // too.
        if (!(pins.back().radius > 0.0f)) throw std::runtime_error("pin radius must be positive");
    }
    return pins;
}

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

// The order of the steps matters: materials are copied into shapes as these are read, and
// PinCount() needs the base rows and sections before the traps can be checked. A missing key makes
// at() throw, which Parse() handles like the errors thrown here.
BoardData ReadBoard(const json& root) {
    BoardData board;
    const json& physics = root.at("physics");
    board.physics.gravity = Point(physics.at("gravity"));
    board.physics.step = F(physics, "step");
    board.physics.velocityIterations = Whole(physics, "velocityIterations", 1, 100);
    board.physics.positionIterations = Whole(physics, "positionIterations", 1, 100);
    // The upper limit also catches a step given in milliseconds, such as 16.
    Require(board.physics.step > 0.0f && board.physics.step <= 1.0f,
            "physics.step must be above 0 and at most 1 s");

    const json& ball = root.at("ball");
    board.ball = {F(ball, "radius"),      F(ball, "density"),       F(ball, "friction"),
                  F(ball, "restitution"), F(ball, "linearDamping"), F(ball, "angularDamping")};
    Require(board.ball.radius > 0.0f && board.ball.radius <= 10.0f && board.ball.density > 0.0f,
            "ball radius (above 0, at most 10) and density (above 0)");

    const json& spawn = root.at("spawn");
    board.spawn = {F(spawn, "y"), F(spawn, "xMin"), F(spawn, "xMax")};
    // Equal limits are allowed and leave a single spawn position.
    Require(board.spawn.xMin <= board.spawn.xMax, "spawn.xMin above spawn.xMax");

    const json& materials = root.at("materials");
    board.pinMaterial = ReadMaterial(materials.at("pin"));
    board.wallMaterial = ReadMaterial(materials.at("wall"));
    board.trapMaterial = ReadMaterial(materials.at("trap"));
    board.dividerMaterial = ReadMaterial(materials.at("divider"));
    board.slotMaterial = ReadMaterial(materials.at("slot"));

    const json& base = root.at("base");
    board.defaultTransformY = F(base, "defaultTransformY");
    for (const json& row : List(base, "rows")) board.baseRows.push_back(ReadPins(row));
    Require(board.baseRows.size() == 8, "base must hold 8 rows");
    // Row 0 holds 3 pins and row 7 holds 10, so the base has 3 + 4 + ... + 10 = 52 pins, numbered
    // 0 to 51.
    for (size_t r = 0; r < board.baseRows.size(); ++r) {
        Require(board.baseRows[r].size() == r + 3,
                fmt::format("base row {} must hold {} pins", r, r + 3));
    }
    for (const json& section : List(root, "sections")) {
        board.sections.push_back({F(section, "y"), ReadPins(List(section, "pins"))});
    }
    // SlotRowY() and PinCount() index this list directly, so its length must be settled before
    // PinCount() is called for the traps below.
    Require(board.sections.size() == SlotCounts::kCount - 1, "sections must hold 6 sections");
    for (size_t i = 0; i < board.sections.size(); ++i) {
        // The sections carry on where the base ends: 11 pins in section 0, up to 16 in section 5.
        Require(board.sections[i].pins.size() == i + 11,
                fmt::format("section {} must hold {} pins", i, i + 11));
    }

    const json& slot = root.at("slot");
    board.xSpace = F(slot, "xSpace");
    Require(board.xSpace > 0.0f && board.xSpace <= 10.0f,
            "slot.xSpace must be above 0, at most 10");
    board.positionSetValues = F(slot, "positionSetValues");
    board.slotBody = ReadShape(slot.at("body"), board.slotMaterial);
    board.divider = ReadShape(slot.at("divider"), board.dividerMaterial);

    // Each slot count has its own walls and traps, stored under the number as a text key. A count
    // without its list is an error; an empty list is fine.
    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        const std::string key = std::to_string(n);
        for (const json& s : List(root.at("walls"), key.c_str())) {
            board.walls[SlotCounts::Index(n)].push_back(ReadShape(s, board.wallMaterial));
        }
        for (const json& s : List(root.at("traps"), key.c_str())) {
            board.traps[SlotCounts::Index(n)].push_back(ReadShape(s, board.trapMaterial));
            const int pin = Whole(s, "replacesPin", 0, 100000);
            // The limit is the pin count of this very board. With 52 pins, 51 is accepted and 52
            // is refused, as no pin would carry that number and the trap would replace nothing.
            Require(pin >= 0 && pin < board.PinCount(n),
                    fmt::format("a trap of {} slots replaces pin {}, which is not on that board", n,
                                pin));
            board.trapPins[SlotCounts::Index(n)].push_back(pin);
        }
    }
    for (const json& line : List(root, "xLines")) {
        board.xLines.push_back({F(line, "y"), F(line, "halfWidth"), F(line, "halfHeight"),
                                F(line, "spawnY"), F(line, "spawnXMin"), F(line, "spawnXMax")});
        Require(board.xLines.back().halfWidth > 0.0f && board.xLines.back().halfHeight > 0.0f,
                "xLines need a positive size");
    }
    for (const json& camera : List(root, "cameras")) {
        board.cameras.push_back(
            {Whole(camera, "slots", 0, 100), F(camera, "size"), {F(camera, "x"), F(camera, "y")}});
    }
    Require(board.cameras.size() == SlotCounts::kCount, "cameras must hold 7 entries");
    // Entry i must belong to the i-th slot count, so cameras can be found by index as well as by
    // their slots value. The length is checked first to keep this loop in range.
    for (int i = 0; i < SlotCounts::kCount; ++i) {
        Require(board.cameras[i].slots == SlotCounts::kMin + i && board.cameras[i].size > 0.0f,
                fmt::format("camera {} must frame {} slots with a positive size", i,
                            SlotCounts::kMin + i));
    }
    return board;
}

// Shifts both the center and the vertices, whatever the kind, so one function serves circles and
// polygons. It works on a copy, so the slot and divider templates can be placed again and again.
StaticShape Moved(const StaticShape& local, float x, float y) {
    StaticShape shape = local;
    shape.center = {local.center.x + x, local.center.y + y};
    for (Vec2f& v : shape.vertices) v = {v.x + x, v.y + y};
    return shape;
}

}  // namespace

std::optional<BoardData> BoardData::Parse(const std::string& text, const std::string& source) {
    std::string problem;
    const auto root = JsonFile::Parse(text, problem);
    if (!root) {
        Log::Error(fmt::format("Board data {} is unusable: not valid JSON ({})", source, problem));
        return std::nullopt;
    }
    try {
        // Must run before ReadBoard(): the helpers cast doubles to float, and a value such as
        // 1e300 does not fit in one.
        json_check::NumbersWithin(*root, "", kFar);
        return ReadBoard(*root);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Board data {} is unusable: {}", source, e.what()));
        return std::nullopt;
    }
}

// Logs only failures to read the file; Parse() logs its own, so a bad file gives one error and not
// two.
std::optional<BoardData> BoardData::Load(const std::string& path) {
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem);
    if (!text) {
        // The comparison depends on the exact wording JsonFile::ReadText() gives. Other problems
        // are put straight behind the path, so they have to read on from it.
        Log::Error(fmt::format("Board data {} {}", path,
                               problem == "does not exist" ? "is missing" : problem));
        return std::nullopt;
    }
    return Parse(*text, path);
}

int BoardData::ClampCount(int slotCount) {
    return std::clamp(slotCount, SlotCounts::kMin, SlotCounts::kMax);
}

// The row is centered on x = 0 and index 0 has the largest x. With 9 slots and a spacing of 1,
// slot 0 lies at 4.5 - 0.5 - 0 = 4 and slot 8 at -4.
float BoardData::SlotX(int slotCount, int index, float xSpace) {
    return xSpace * static_cast<float>(slotCount) * 0.5f - xSpace * 0.5f -
           xSpace * static_cast<float>(index);
}

// The slots lie a fixed distance below a reference height: the y of the last section this board
// uses, or defaultTransformY for the smallest board, which uses none. A reference of -4 and a
// distance of 0.5 give -4.5.
float BoardData::SlotRowY(int slotCount) const {
    const int n = ClampCount(slotCount);
    const float reference =
        n == SlotCounts::kMin ? defaultTransformY : sections[SlotCounts::Index(n) - 1].y;
    return reference - positionSetValues;
}

// Counts the pins before traps replace any, which keeps the numbers stable. A board that uses two
// sections has 52 + 11 + 12 = 75.
int BoardData::PinCount(int slotCount) const {
    const int n = ClampCount(slotCount);
    int count = 0;
    for (const auto& row : baseRows) count += static_cast<int>(row.size());
    for (int i = 0; i < SlotCounts::Index(n); ++i)
        count += static_cast<int>(sections[i].pins.size());
    return count;
}

// Packs part and index into one number that PartOf() and IndexOf() take apart: part 2 with index 7
// gives 2007, then 2007 / 1000 = 2 and 2007 % 1000 = 7. The index must stay within 0 to 999, or it
// would read as another part.
uint32_t BoardData::ShapeId(BoardPart part, int index) {
    return static_cast<uint32_t>(part) * 1000u + static_cast<uint32_t>(index);
}
BoardPart BoardData::PartOf(uint32_t shapeId) { return static_cast<BoardPart>(shapeId / 1000u); }
int BoardData::IndexOf(uint32_t shapeId) { return static_cast<int>(shapeId % 1000u); }

// Returns new shapes on each call, in the order pins, walls, traps, slots with dividers, lines. A
// count that does not exist is logged and the nearest one is built, so everything below must use n
// and not slotCount.
std::vector<StaticShape> BoardData::StaticShapesFor(int slotCount) const {
    const int n = ClampCount(slotCount);
    if (n != slotCount) {
        Log::Error(fmt::format("Board for {} slots does not exist, using {}", slotCount, n));
    }
    std::vector<StaticShape> shapes;
    int pinIndex = 0;
    const std::vector<int>& replaced = trapPins[SlotCounts::Index(n)];
    // pinIndex is captured by reference, so the numbering runs on from one row to the next.
    auto addPins = [&](const std::vector<BoardPin>& pins) {
        for (const BoardPin& pin : pins) {
            if (std::find(replaced.begin(), replaced.end(), pinIndex) != replaced.end()) {
                // A replaced pin still uses up its number. With pin 5 replaced the ids go from 4
                // to 6, and later pins keep the numbers the trap data refers to.
                ++pinIndex;
                continue;
            }
            StaticShape shape;
            shape.kind = StaticShape::Kind::Circle;
            shape.center = pin.center;
            shape.radius = pin.radius;
            shape.friction = pinMaterial.friction;
            shape.restitution = pinMaterial.restitution;
            shape.userId = ShapeId(BoardPart::Pin, pinIndex++);
            shapes.push_back(shape);
        }
    };
    for (const auto& row : baseRows) addPins(row);
    for (int i = 0; i < SlotCounts::Index(n); ++i) addPins(sections[i].pins);

    const auto& wallList = walls[SlotCounts::Index(n)];
    for (size_t i = 0; i < wallList.size(); ++i) {
        shapes.push_back(wallList[i]);
        // Ids count within this board's own list, so the same id can mean a different wall on a
        // board with another slot count.
        shapes.back().userId = ShapeId(BoardPart::Wall, static_cast<int>(i));
    }
    const auto& trapList = traps[SlotCounts::Index(n)];
    for (size_t i = 0; i < trapList.size(); ++i) {
        shapes.push_back(trapList[i]);
        shapes.back().userId = ShapeId(BoardPart::Trap, static_cast<int>(i));
    }
    const float rowY = SlotRowY(n);
    for (int i = 0; i < n; ++i) {
        const float x = SlotX(n, i, xSpace);
        shapes.push_back(Moved(slotBody, x, rowY));
        shapes.back().userId = ShapeId(BoardPart::Slot, i);
        // Dividers stand between slots, so n slots get n - 1 of them. Each is placed from the x of
        // its slot, and its offset from there is part of the template's own geometry.
        if (i < n - 1) {
            shapes.push_back(Moved(divider, x, rowY));
            shapes.back().userId = ShapeId(BoardPart::Divider, i);
        }
    }
    // The lines are the same on every board. Each becomes a box centered on x = 0, with its
    // corners counterclockwise from the lower left: y 3, half width 2 and half height 0.25 span
    // (-2, 2.75) to (2, 3.25). They are marked as sensors and get no material.
    for (size_t i = 0; i < xLines.size(); ++i) {
        const BoardXLine& line = xLines[i];
        StaticShape shape;
        shape.kind = StaticShape::Kind::Polygon;
        shape.vertices = {{-line.halfWidth, line.y - line.halfHeight},
                          {line.halfWidth, line.y - line.halfHeight},
                          {line.halfWidth, line.y + line.halfHeight},
                          {-line.halfWidth, line.y + line.halfHeight}};
        shape.sensor = true;
        shape.userId = ShapeId(BoardPart::XLine, static_cast<int>(i));
        shapes.push_back(shape);
    }
    return shapes;
}

}  // namespace engine

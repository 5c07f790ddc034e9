#include "platform/physics/BoardData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/Log.hpp"
#include "platform/physics/ShapeGeometry.hpp"

namespace engine {
namespace {

using nlohmann::json;

// JSON numbers are read as double and cast once, so every build gets the same floats.
float F(const json& j, const char* key) {
    const json& value = j.at(key);
    if (!value.is_number()) throw std::runtime_error(fmt::format("'{}' must be a number", key));
    return static_cast<float>(value.get<double>());
}

Vec2f Point(const json& j) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("a point must be [x, y]");
    return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
}

BoardMaterial ReadMaterial(const json& j) { return {F(j, "friction"), F(j, "restitution")}; }

StaticShape ReadShape(const json& j, const BoardMaterial& material) {
    StaticShape shape;
    const std::string type = j.at("type").get<std::string>();
    if (type == "circle") {
        shape.kind = StaticShape::Kind::Circle;
        shape.center = {F(j, "x"), F(j, "y")};
        shape.radius = F(j, "r");
    } else if (type == "polygon") {
        shape.kind = StaticShape::Kind::Polygon;
        for (const json& p : j.at("points")) shape.vertices.push_back(Point(p));
    } else {
        throw std::runtime_error(fmt::format("unknown shape type '{}'", type));
    }
    const std::string problem = ShapeGeometry::Problem(shape);
    if (!problem.empty()) throw std::runtime_error(problem);
    shape.friction = material.friction;
    shape.restitution = material.restitution;
    return shape;
}

std::vector<BoardPin> ReadPins(const json& j) {
    std::vector<BoardPin> pins;
    for (const json& p : j) {
        pins.push_back({{F(p, "x"), F(p, "y")}, F(p, "r")});
        if (!(pins.back().radius > 0.0f)) throw std::runtime_error("pin radius must be positive");
    }
    return pins;
}

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

BoardData ReadBoard(const json& root) {
    BoardData board;
    const json& physics = root.at("physics");
    board.physics.gravity = Point(physics.at("gravity"));
    board.physics.step = F(physics, "step");
    board.physics.velocityIterations = physics.at("velocityIterations").get<int>();
    board.physics.positionIterations = physics.at("positionIterations").get<int>();
    Require(board.physics.step > 0.0f, "physics.step must be positive");

    const json& ball = root.at("ball");
    board.ball = {F(ball, "radius"),      F(ball, "density"),       F(ball, "friction"),
                  F(ball, "restitution"), F(ball, "linearDamping"), F(ball, "angularDamping")};
    Require(board.ball.radius > 0.0f && board.ball.density > 0.0f, "ball radius and density");

    const json& spawn = root.at("spawn");
    board.spawn = {F(spawn, "y"), F(spawn, "xMin"), F(spawn, "xMax")};
    Require(board.spawn.xMin <= board.spawn.xMax, "spawn.xMin above spawn.xMax");

    const json& materials = root.at("materials");
    board.pinMaterial = ReadMaterial(materials.at("pin"));
    board.wallMaterial = ReadMaterial(materials.at("wall"));
    board.trapMaterial = ReadMaterial(materials.at("trap"));
    board.dividerMaterial = ReadMaterial(materials.at("divider"));
    board.slotMaterial = ReadMaterial(materials.at("slot"));

    const json& base = root.at("base");
    board.defaultTransformY = F(base, "defaultTransformY");
    for (const json& row : base.at("rows")) board.baseRows.push_back(ReadPins(row));
    Require(board.baseRows.size() == 8, "base must hold 8 rows");
    for (size_t r = 0; r < board.baseRows.size(); ++r) {
        Require(board.baseRows[r].size() == r + 3,
                fmt::format("base row {} must hold {} pins", r, r + 3));
    }
    for (const json& section : root.at("sections")) {
        board.sections.push_back({F(section, "y"), ReadPins(section.at("pins"))});
    }
    Require(board.sections.size() == SlotCounts::kCount - 1, "sections must hold 6 sections");
    for (size_t i = 0; i < board.sections.size(); ++i) {
        Require(board.sections[i].pins.size() == i + 11,
                fmt::format("section {} must hold {} pins", i, i + 11));
    }

    const json& slot = root.at("slot");
    board.xSpace = F(slot, "xSpace");
    board.positionSetValues = F(slot, "positionSetValues");
    board.slotBody = ReadShape(slot.at("body"), board.slotMaterial);
    board.divider = ReadShape(slot.at("divider"), board.dividerMaterial);

    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        const std::string key = std::to_string(n);
        for (const json& s : root.at("walls").at(key)) {
            board.walls[SlotCounts::Index(n)].push_back(ReadShape(s, board.wallMaterial));
        }
        for (const json& s : root.at("traps").at(key)) {
            board.traps[SlotCounts::Index(n)].push_back(ReadShape(s, board.trapMaterial));
            const int pin = s.at("replacesPin").get<int>();
            Require(pin >= 0 && pin < board.PinCount(n),
                    fmt::format("a trap of {} slots replaces pin {}, which is not on that board", n,
                                pin));
            board.trapPins[SlotCounts::Index(n)].push_back(pin);
        }
    }
    for (const json& line : root.at("xLines")) {
        board.xLines.push_back({F(line, "y"), F(line, "halfWidth"), F(line, "halfHeight"),
                                F(line, "spawnY"), F(line, "spawnXMin"), F(line, "spawnXMax")});
        Require(board.xLines.back().halfWidth > 0.0f && board.xLines.back().halfHeight > 0.0f,
                "xLines need a positive size");
    }
    for (const json& camera : root.at("cameras")) {
        board.cameras.push_back(
            {camera.at("slots").get<int>(), F(camera, "size"), {F(camera, "x"), F(camera, "y")}});
    }
    Require(board.cameras.size() == SlotCounts::kCount, "cameras must hold 7 entries");
    for (int i = 0; i < SlotCounts::kCount; ++i) {
        Require(board.cameras[i].slots == SlotCounts::kMin + i && board.cameras[i].size > 0.0f,
                fmt::format("camera {} must frame {} slots with a positive size", i,
                            SlotCounts::kMin + i));
    }
    return board;
}

StaticShape Moved(const StaticShape& local, float x, float y) {
    StaticShape shape = local;
    shape.center = {local.center.x + x, local.center.y + y};
    for (Vec2f& v : shape.vertices) v = {v.x + x, v.y + y};
    return shape;
}

}  // namespace

std::optional<BoardData> BoardData::Parse(const std::string& text, const std::string& source) {
    try {
        return ReadBoard(json::parse(text));
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Board data {} is unusable: {}", source, e.what()));
        return std::nullopt;
    }
}

std::optional<BoardData> BoardData::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Board data {} is missing", path));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::string BoardData::DefaultPath() {
    return std::string(PINFALL_SOURCE_ASSETS) + "/board/board.json";
}

int BoardData::ClampCount(int slotCount) {
    return std::clamp(slotCount, SlotCounts::kMin, SlotCounts::kMax);
}

float BoardData::SlotX(int slotCount, int index, float xSpace) {
    return xSpace * static_cast<float>(slotCount) * 0.5f - xSpace * 0.5f -
           xSpace * static_cast<float>(index);
}

float BoardData::SlotRowY(int slotCount) const {
    const int n = ClampCount(slotCount);
    const float reference =
        n == SlotCounts::kMin ? defaultTransformY : sections[SlotCounts::Index(n) - 1].y;
    return reference - positionSetValues;
}

int BoardData::PinCount(int slotCount) const {
    const int n = ClampCount(slotCount);
    int count = 0;
    for (const auto& row : baseRows) count += static_cast<int>(row.size());
    for (int i = 0; i < SlotCounts::Index(n); ++i)
        count += static_cast<int>(sections[i].pins.size());
    return count;
}

uint32_t BoardData::ShapeId(BoardPart part, int index) {
    return static_cast<uint32_t>(part) * 1000u + static_cast<uint32_t>(index);
}
BoardPart BoardData::PartOf(uint32_t shapeId) { return static_cast<BoardPart>(shapeId / 1000u); }
int BoardData::IndexOf(uint32_t shapeId) { return static_cast<int>(shapeId % 1000u); }

std::vector<StaticShape> BoardData::StaticShapesFor(int slotCount) const {
    const int n = ClampCount(slotCount);
    if (n != slotCount) {
        Log::Error(fmt::format("Board for {} slots does not exist, using {}", slotCount, n));
    }
    std::vector<StaticShape> shapes;
    int pinIndex = 0;
    const std::vector<int>& replaced = trapPins[SlotCounts::Index(n)];
    auto addPins = [&](const std::vector<BoardPin>& pins) {
        for (const BoardPin& pin : pins) {
            if (std::find(replaced.begin(), replaced.end(), pinIndex) != replaced.end()) {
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
        if (i < n - 1) {
            shapes.push_back(Moved(divider, x, rowY));
            shapes.back().userId = ShapeId(BoardPart::Divider, i);
        }
    }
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

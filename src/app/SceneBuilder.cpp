/*
 * Assembles the playable scene in code: it creates the objects and components, fills them from the
 * loaded assets, links them to each other and returns a GameScene of pointers to the parts. One
 * builder runs its steps in a fixed order, and each step leaves pointers in members for later
 * ones: the board gives its layouts to the slot row, the templates go to the pools, and the canvas
 * finally joins wallet, shop and buttons. Board shapes come from the board data in world units,
 * while the screen controls come from the layout JSON in canvas units, with defaults in code for
 * absent keys.
 */
#include "app/SceneBuilder.hpp"

#include <algorithm>
#include <cmath>

#include "app/AudioRig.hpp"
#include "board/CameraController.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/RiskManager.hpp"
#include "board/TrapController.hpp"
#include "board/TrapFxAnimated.hpp"
#include "board/TrapPinCover.hpp"
#include "board/XSelectViewController.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Collider2D.hpp"
#include "platform/PhysicsSystem.hpp"
#include "platform/Rigidbody2D.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/SafeArea.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIManager.hpp"

namespace app {
namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

// Board draw order: walls and dividers behind pins, balls above, effects on top.
constexpr int kWallOrder = 0, kSlotOrder = 1, kPinOrder = 2, kTrapOrder = 3, kLineOrder = 4, kBallOrder = 6,
              kFxOrder = 8;

// Serves one build: its members are scratch links between the steps, and g_ gathers the result. A
// second Build on the same builder would append to sections_, pins_ and layouts_ and create all
// the objects again. The scene and assets are held by reference and must outlive it.
class Builder {
public:
    Builder(engine::Scene& scene, const GameAssets& assets, AudioRig* audio)
        : s_(scene), a_(assets), board_(assets.board), audio_(audio), look_(assets.layout.value("board", json::object())) {}

    GameScene Build();

private:
    // A key absent from the layout's "board" block reaches ColorFrom as null JSON, together with
    // the fallback colour given in code.
    engine::Color Look(const char* key, engine::Color fallback) const { return ColorFrom(look_.value(key, json()), fallback); }

    // `at` is relative to the parent, so it is a world position only under a parent that sits at
    // the origin, unscaled.
    GameObject& Object(const std::string& name, GameObject* parent, Vec3 at = {}) {
        GameObject& o = s_.CreateObject(name, parent);
        o.localPosition = at;
        return o;
    }
    // Gives an object its physical outline only. Disc and Poly add the picture separately, so
    // callers pass both the same radius or corners to keep what is seen equal to what is hit.
    Collider2D& Circle(GameObject& o, float radius, const engine::BoardMaterial& m) {
        auto& c = o.AddComponent<Collider2D>();
        c.shape = Collider2D::Shape::Circle;
        c.radius = radius;
        c.friction = m.friction;
        c.restitution = m.restitution;
        return c;
    }
    Collider2D& Polygon(GameObject& o, std::vector<Vec2> local, const engine::BoardMaterial& m) {
        auto& c = o.AddComponent<Collider2D>();
        c.shape = Collider2D::Shape::Polygon;
        c.vertices = std::move(local);
        c.friction = m.friction;
        c.restitution = m.restitution;
        return c;
    }
    // Draws only and adds no collider, which is why glows and effects can use it without touching
    // the physics.
    engine::SpriteRenderer& Disc(GameObject& o, float radius, engine::Color color, int order) {
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.shape = engine::WorldShape::Circle;
        r.radius = radius;
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    engine::SpriteRenderer& Poly(GameObject& o, const std::vector<Vec2>& local, engine::Color color, int order) {
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.shape = engine::WorldShape::Polygon;
        r.polygon = local;
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    /// A board shape given in world coordinates, as an object under `parent` (at the origin).
    GameObject& WorldShape(const std::string& name, GameObject& parent, const engine::StaticShape& shape,
                           const engine::BoardMaterial& m, engine::Color color, int order) {
        if (shape.kind == engine::StaticShape::Kind::Circle) {
            GameObject& o = Object(name, &parent, {shape.center.x, shape.center.y, 0});
            Circle(o, shape.radius, m);
            Disc(o, shape.radius, color, order);
            return o;
        }
        // Polygons sit at their centroid, so effects played "at the object" appear on them.
        float cx = 0, cy = 0;
        // The centre is the plain average of the corners: (2,1), (4,1), (4,3), (2,3) give (3,2),
        // and the corners become (-1,-1) to (1,1) around it. A polygon therefore needs at least
        // one corner, as the sums are divided by their count.
        for (const auto& v : shape.vertices) cx += v.x, cy += v.y;
        cx /= static_cast<float>(shape.vertices.size());
        cy /= static_cast<float>(shape.vertices.size());
        std::vector<Vec2> local;
        for (const auto& v : shape.vertices) local.push_back({v.x - cx, v.y - cy});
        // Object position plus local corner gives back the world corner, as long as `parent` is at
        // the origin.
        GameObject& o = Object(name, &parent, {cx, cy, 0});
        Polygon(o, local, m);
        Poly(o, local, color, order);
        return o;
    }
    // Copies the corners as they stand, without moving them to a centroid. It suits shapes already
    // drawn around their own origin, such as the divider and the slot body, which are then placed
    // many times.
    static std::vector<Vec2> Local(const engine::StaticShape& shape) {
        std::vector<Vec2> out;
        for (const auto& v : shape.vertices) out.push_back({v.x, v.y});
        return out;
    }

    void BuildBoard();
    void BuildSlotRow();
    void BuildLines();
    void BuildBallsAndTemplates();
    void BuildCamera();
    void BuildServices();
    void BuildCanvas();

    // Canvas helpers: positions in canvas units (y up); children of the safe panel.
    GameObject& UiObject(const std::string& name, GameObject* parent, const json& spec, Vec2 size = {0, 0});
    engine::Text& UiText(const std::string& name, GameObject* parent, const json& spec, const std::string& text = {});
    engine::Image& UiImage(const std::string& name, GameObject* parent, const json& spec);
    engine::Button& UiButton(const std::string& name, GameObject* parent, const json& spec, const std::string& label);

    engine::Scene& s_;
    const GameAssets& a_;
    const engine::BoardData& board_;
    // May be null: BuildServices then leaves the sound manager without clips or sources.
    AudioRig* audio_;
    json look_;
    GameScene g_;
    GameObject* boardRoot_ = nullptr;
    GameObject* templates_ = nullptr;
    // Set by BuildBoard; BuildSlotRow measures the row's height from it.
    GameObject* defaultTransform_ = nullptr;
    std::vector<GameObject*> sections_;
    std::vector<GameObject*> pins_;  // every pin of the biggest board, in board order
    // Indexed by slot count minus kMinSlots, because BuildBoard appends them in rising order of
    // count.
    std::vector<GameObject*> layouts_;
    GameObject* canvas_ = nullptr;
    GameObject* panel_ = nullptr;
    // World position of the safe panel, read once BuildCanvas has made it. UiObject subtracts it
    // to turn canvas positions into local ones, so it must be set before the first control is
    // created.
    Vec2 panelCentre_{540, 960};
    GameObject* payoutTemplate_ = nullptr;
    GameObject* trapFxTemplate_ = nullptr;
    GameObject* glowTemplate_ = nullptr;
    TrapController* trapController_ = nullptr;
};

// Creates the pins first, then one layout per slot count, because the layouts look up the pins
// their traps replace by index in pins_. Everything hangs under boardRoot_, which stays at the
// origin so that world coordinates from the board data can be used unchanged.
void Builder::BuildBoard() {
    boardRoot_ = &Object("Board", nullptr);
    const engine::Color pin = Look("pinColor", {0.86f, 0.89f, 1, 1});
    GameObject& base = Object("BasePins", boardRoot_);
    // Runs on from the base rows into the sections and moves in step with pins_, so "Pin17" is
    // pins_[17]. The indices in trapPins count in this same order; creating pins in another order
    // would make traps cover the wrong ones.
    int n = 0;
    for (const auto& row : board_.baseRows)
        for (const auto& p : row) {
            GameObject& o = Object("Pin" + std::to_string(n++), &base, {p.center.x, p.center.y, 0});
            Circle(o, p.radius, board_.pinMaterial);
            Disc(o, p.radius, pin, kPinOrder);
            pins_.push_back(&o);
        }
    defaultTransform_ = &Object("DefaultTransform", boardRoot_, {0, board_.defaultTransformY, 0});
    for (size_t i = 0; i < board_.sections.size(); ++i) {
        const auto& section = board_.sections[i];
        GameObject& node = Object("Section" + std::to_string(i), boardRoot_, {0, section.y, 0});
        // Pins keep their exact world coordinates: their holder cancels the section's height.
        GameObject& pins = Object("Pins", &node, {0, -section.y, 0});
        for (const auto& p : section.pins) {
            // For a section at y = 2 and a pin at y = 1.5, the heights add up as 2 - 2 + 1.5 =
            // 1.5, so the pin's own world height is what remains.
            GameObject& o = Object("Pin" + std::to_string(n++), &pins, {p.center.x, p.center.y, 0});
            Circle(o, p.radius, board_.pinMaterial);
            Disc(o, p.radius, pin, kPinOrder);
            pins_.push_back(&o);
        }
        // Sections start hidden, as the first layout shown is that of the smallest slot count. The
        // trap controller receives them below as xSets, in board order.
        node.SetActive(false);
        sections_.push_back(&node);
    }

    // One layout per slot count: its traps, the side walls and the dividers between slots.
    auto& traps = boardRoot_->AddComponent<TrapController>();
    trapController_ = &traps;
    traps.defaultTransform = defaultTransform_;
    // Copies the list of pointers, so the sections must all have been collected by now.
    traps.xSets = sections_;
    const engine::Color wall = Look("wallColor", {0.3f, 0.34f, 0.55f, 0.55f});
    const engine::Color divider = Look("dividerColor", {0.55f, 0.6f, 0.85f, 0.9f});
    const engine::Color trap = Look("trapColor", {1, 1, 1, 1});
    for (int count = engine::BoardData::kMinSlots; count <= engine::BoardData::kMaxSlots; ++count) {
        GameObject& layout = Object("Layout" + std::to_string(count), boardRoot_);
        layout.SetActive(false);  // switched on below once complete
        // Walls, traps and trapPins are stored per slot count from the smallest: with a minimum of
        // 9, the 11-slot board is entry 2.
        const int k = count - engine::BoardData::kMinSlots;
        for (size_t w = 0; w < board_.walls[k].size(); ++w)
            WorldShape("Wall" + std::to_string(w), layout, board_.walls[k][w], board_.wallMaterial, wall, kWallOrder);
        const float rowY = board_.SlotRowY(count);
        const auto dividerShape = Local(board_.divider);
        // Dividers stand between slots, so there is one fewer than slots: 9 slots get 8.
        for (int i = 0; i + 1 < count; ++i) {
            GameObject& o = Object("Divider" + std::to_string(i), &layout,
                                   {engine::BoardData::SlotX(count, i, board_.xSpace), rowY, 0});
            Polygon(o, dividerShape, board_.dividerMaterial);
            Poly(o, dividerShape, divider, kWallOrder);
        }
        auto& cover = layout.AddComponent<TrapPinCover>();
        for (size_t t = 0; t < board_.traps[k].size(); ++t) {
            GameObject& o = WorldShape("Trap" + std::to_string(t), layout, board_.traps[k][t], board_.trapMaterial,
                                       trap, kTrapOrder);
            o.tag = "Trap";
            // The controller's list runs through the traps of all layouts in turn, smallest slot
            // count first, not just those of the layout on show.
            traps.traps.push_back(&o.AddComponent<TrapObject>());
            // A trap stands in place of a pin: that pin is away while this layout is shown.
            if (t < board_.trapPins[k].size()) {
                // A negative or too large index covers no pin; the trap is still created.
                const int index = board_.trapPins[k][t];
                if (index >= 0 && index < static_cast<int>(pins_.size())) {
                    GameObject* replaced = pins_[index];
                    // Several layouts may replace the same pin. They share one CoveredPin on it,
                    // and each layout's cover lists that same component, so a pin never carries
                    // two of them.
                    auto* covered = replaced->GetComponent<CoveredPin>();
                    if (!covered) covered = &replaced->AddComponent<CoveredPin>();
                    cover.pins.push_back(covered);
                }
            }
        }
        // Done after the walls, dividers, traps and covers are in place, so the one layout that
        // starts active is switched on whole.
        layout.SetActive(count == engine::BoardData::kMinSlots);
        layouts_.push_back(&layout);
    }
}

// Needs BuildBoard to have run, since it reads defaultTransform_ for its height and hands layouts_
// to the row. All slots of the largest board are created here once; the row controller holds them
// together with the colours, pitches and multipliers for each count.
void Builder::BuildSlotRow() {
    // The row sits where PositionCalculate puts it for 9 slots, computed the same way, so that
    // the 9-slot board is bit-identical at start and after coming back from another count.
    GameObject& rowObject = Object("SlotRow", nullptr);
    // With the default transform at y = -3 and positionSetValues of 0.5, the row sits at -3.5. The
    // subtraction is kept in this form because a differently rounded sum could shift the slots by
    // a last bit and change how balls land.
    rowObject.localPosition = {0, defaultTransform_->Position().y - board_.positionSetValues, 0};
    auto& row = rowObject.AddComponent<XButtonController>();
    row.xSpace = board_.xSpace;
    row.positionSetValues = board_.positionSetValues;
    row.boxCount = 8;
    row.traps = layouts_;
    const auto body = Local(board_.slotBody);
    const float labelSize = look_.value("slotLabelSize", 13.0f);  // hundredths of a world unit
    const engine::Color labelColor = Look("slotLabelColor", {0.08f, 0.06f, 0.1f, 1});
    // The multiplier sits in the middle of the slot's face and never runs over its edges.
    float bodyTop = body.empty() ? 0 : body[0].y, bodyBottom = bodyTop;
    for (const Vec2& v : body) bodyTop = std::max(bodyTop, v.y), bodyBottom = std::min(bodyBottom, v.y);
    // A face reaching from y = -0.2 to y = 0.1 puts the label at -0.05, not at the object's
    // origin, which need not be the middle of the shape.
    const float labelY = (bodyTop + bodyBottom) / 2;
    // World units become hundredths here to match the font size: a slot pitch of 0.4 gives 40,
    // less a padding of 3 on each side, so 34.
    const float labelWidth = board_.xSpace * 100 - 2 * look_.value("slotLabelPadding", 3.0f);
    // A slot's face is drawn in a frame of its own scale, so that the dip of a landing (a fixed
    // distance in the face's units) reads as a short bounce of the slot, not a fall out of the row.
    const float face = std::max(look_.value("slotFaceScale", 1.0f), 0.01f);
    std::vector<Vec2> faceBody;
    // Dividing by the scale cancels the frame's scaling: at 0.5 a corner at 0.2 is stored as 0.4
    // and drawn at 0.2 again. Label position, font size and width below are divided for the same
    // reason. The floor of 0.01 keeps this from dividing by zero or flipping the face.
    for (const Vec2& v : body) faceBody.push_back({v.x / face, v.y / face});
    for (int i = 0; i < engine::BoardData::kMaxSlots; ++i) {
        GameObject& slotObject = Object("Slot" + std::to_string(i), &rowObject);
        auto& slot = slotObject.AddComponent<XButton>();
        // The collider belongs to the slot object, while animationTransform is the Body further
        // down. A landing's dip thus moves the picture and its label but leaves the surface that
        // balls hit where it is.
        Polygon(slotObject, body, board_.slotMaterial);
        GameObject& frame = Object("Face", &slotObject);
        frame.localScale = {face, face, 1};
        GameObject& visual = Object("Body", &frame);
        slot.renderer = &Poly(visual, faceBody, {1, 1, 1, 1}, kSlotOrder);
        GameObject& label = Object("Label", &visual, {0, labelY / face, 0});
        auto& text = label.AddComponent<engine::Text>();
        text.fontSize = labelSize / face;
        text.maxWidth = labelWidth / face;
        text.color = labelColor;
        text.bold = true;
        text.condensed = look_.value("slotLabelCondensed", false);
        // One above the face, or the slot's own fill could cover the multiplier.
        text.sortingOrder = kSlotOrder + 1;
        slot.text = &text;
        slot.animationTransform = &visual;
        row.xButtons.push_back(&slot);
    }
    // These tables let one loop fill fields that are named by slot count. Entry 0 stands for 9
    // slots and entry 6 for 15, the order a_.slots must have too; swapping two entries would give
    // a board another board's multipliers.
    std::vector<engine::Color>* colors[] = {&row.colors9, &row.colors10, &row.colors11, &row.colors12,
                                            &row.colors13, &row.colors14, &row.colors15};
    std::vector<float>* pitch[] = {&row.pitchValues9,  &row.pitchValues10, &row.pitchValues11, &row.pitchValues12,
                                   &row.pitchValues13, &row.pitchValues14, &row.pitchValues15};
    std::vector<float>* low[] = {&row.lowValues9,  &row.lowValues10, &row.lowValues11, &row.lowValues12,
                                 &row.lowValues13, &row.lowValues14, &row.lowValues15};
    std::vector<float>* mid[] = {&row.midValues9,  &row.midValues10, &row.midValues11, &row.midValues12,
                                 &row.midValues13, &row.midValues14, &row.midValues15};
    std::vector<float>* high[] = {&row.highValues9,  &row.highValues10, &row.highValues11, &row.highValues12,
                                  &row.highValues13, &row.highValues14, &row.highValues15};
    // The values are copied into the row, so later changes to the row's lists leave the loaded
    // assets as they were.
    for (int k = 0; k < 7; ++k) {
        *colors[k] = a_.slots[k].colors;
        *pitch[k] = a_.slots[k].pitch;
        *low[k] = a_.slots[k].low;
        *mid[k] = a_.slots[k].mid;
        *high[k] = a_.slots[k].high;
    }
    g_.row = &row;
}

void Builder::BuildLines() {
    // Multiplier lines are sensors in every world from the start, hidden until a boost shows
    // them, so showing them never changes a world that holds balls.
    GameObject& lines = Object("XLines", boardRoot_);
    const engine::Color color = Look("xLineColor", {0.55f, 0.85f, 1, 0.75f});
    for (size_t i = 0; i < board_.xLines.size(); ++i) {
        const auto& line = board_.xLines[i];
        GameObject& o = Object("XLine" + std::to_string(i), &lines, {0, line.y, 0});
        const float w = line.halfWidth, h = line.halfHeight;
        // Corners are relative to the line's middle and run counter-clockwise from the lower left.
        std::vector<Vec2> box{{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        auto& c = Polygon(o, box, {});
        // A trigger reports a ball passing through without deflecting it, so the line needs no
        // friction or bounce and takes a default material.
        c.isTrigger = true;
        // The line's object is switched off at the end of this loop, and this flag is what keeps
        // its sensor in the physics world all the same.
        c.alwaysInWorld = true;
        Poly(o, box, color, kLineOrder);
        // The markers are children of the line, so its height is taken off: a line at y = 1 with
        // spawnY = 1.3 puts them at local y 0.3. Their x needs no such step, as the line sits at x
        // = 0.
        Object("SpawnLeft", &o, {line.spawnXMin, line.spawnY - line.y, 0});
        Object("SpawnRight", &o, {line.spawnXMax, line.spawnY - line.y, 0});
        o.SetActive(false);
    }
}

// Prepares the objects that are copied during play, and the spawner that gets the ball. The
// templates' root is inactive so that the originals take no part in the game. BuildServices later
// gives the other three to the pools, so this step must come first.
void Builder::BuildBallsAndTemplates() {
    templates_ = &Object("Templates", nullptr);
    templates_->SetActive(false);

    GameObject& ball = Object("Ball", templates_);
    auto& b = ball.AddComponent<Ball>();
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    const auto& spec = board_.ball;
    body.radius = spec.radius;
    body.density = spec.density;
    body.friction = spec.friction;
    body.restitution = spec.restitution;
    body.linearDamping = spec.linearDamping;
    body.angularDamping = spec.angularDamping;
    auto& collider = ball.AddComponent<Collider2D>();
    // Body, collider and the drawn disc all take their radius from the same value. Changing one
    // alone would make balls bounce at a distance from what the player sees.
    collider.radius = spec.radius;
    b.physicsBody = &body;
    GameObject& glow = Object("Glow", &ball);
    // Wider than the ball and one order below it, so it shows as a ring: a radius of 0.1 gives a
    // glow of 0.17. It starts hidden, and the ball reaches it through goldenObject.
    Disc(glow, spec.radius * 1.7f, Look("ballGlowColor", {1, 0.86f, 0.3f, 0.5f}), kBallOrder - 1);
    glow.SetActive(false);
    b.goldenObject = &glow;
    GameObject& sprite = Object("Sprite", &ball);
    b.spriteRenderer = &Disc(sprite, spec.radius, {1, 1, 1, 1}, kBallOrder);
    g_.ballTemplate = &ball;

    trapFxTemplate_ = &Object("TrapFx", templates_);
    trapFxTemplate_->AddComponent<TrapFxAnimated>();
    Disc(*trapFxTemplate_, 0.14f, Look("trapFxColor", {1, 1, 1, 0.35f}), kFxOrder);

    // Payout texts: flown from above the slot row up to the balance (taken into the canvas).
    payoutTemplate_ = &Object("PayoutText", templates_);
    payoutTemplate_->AddComponent<engine::RectTransform>().size = {600, 90};
    auto& view = payoutTemplate_->AddComponent<MoneyAnimateView>();
    auto& payoutText = payoutTemplate_->AddComponent<engine::Text>();
    payoutText.fontSize = a_.layout.value("payout", json::object()).value("size", 64.0f);
    payoutText.bold = true;
    payoutText.outline = {0, 0, 0, 0.6f};
    payoutText.sortingOrder = 20;
    view.text = &payoutText;

    glowTemplate_ = &Object("GoldenGlow", templates_);
    // One order below the traps, so the glow shows around a trap's edge rather than over its face.
    Disc(*glowTemplate_, 0.18f, Look("goldenGlowColor", {1, 0.82f, 0.2f, 0.45f}), kTrapOrder - 1);

    // Balls are placed by world position under their container: keep it at the origin,
    // unscaled, so a ball's world x is exactly its recorded start x.
    g_.balls = &Object("Balls", nullptr);
    // Only attached here; BuildCanvas fills in the buttons it locks and the slot-count controls,
    // which do not exist yet.
    g_.lock = &g_.balls->AddComponent<ButtonDisableController>();

    GameObject& spawnerObject = Object("Spawner", nullptr, {0, board_.spawn.y, 0});
    auto& spawner = spawnerObject.AddComponent<Spawner>();
    spawner.spawnObj = &ball;
    spawner.ballParent = g_.balls;
    spawner.greenColor = a_.green;
    spawner.yellowColor = a_.yellow;
    spawner.redColor = a_.red;
    spawner.goldColor = a_.gold;
    spawner.defaultGameDifficulty = a_.defaultGameDifficulty;
    // These are the values from the assets. Spawner::ReadTuning is a separate step that this
    // builder does not call.
    spawner.lowPercentage = a_.Percentage(XType::low);
    spawner.midPercentage = a_.Percentage(XType::mid);
    spawner.highPercentage = a_.Percentage(XType::high);
    for (int r = 0; r < 3; ++r) {
        // Risk 0, 1 and 2 map to low, mid and high, the same order as a_.tables. The reference
        // picks the spawner's own list, so assign writes straight into it with copies of the table
        // entries.
        auto& list = r == 0 ? spawner.low : r == 1 ? spawner.mid : spawner.high;
        list.assign(a_.tables[r].begin(), a_.tables[r].end());
    }
    g_.spawner = &spawner;
}

// The reference cameras are never used as the main view here: they stay inactive and hold a size
// and position for each entry of the board data, for the controller to read.
void Builder::BuildCamera() {
    GameObject& rig = Object("MainCamera", nullptr);
    auto& camera = rig.AddComponent<engine::Camera>();
    camera.background = ColorFrom(a_.layout.value("background", json()), camera.background);
    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &camera;
    GameObject& refs = Object("ReferenceCameras", nullptr);
    refs.SetActive(false);
    for (const auto& ref : board_.cameras) {
        GameObject& o = Object("RefCam" + std::to_string(ref.slots), &refs, {ref.position.x, ref.position.y, 0});
        auto& c = o.AddComponent<engine::Camera>();
        c.orthographicSize = ref.size;
        controller.refCameras.push_back(&c);
    }
    // The view starts on the first reference, so the first picture is already framed. With no
    // references the camera keeps its own default size and stays at the origin.
    if (!board_.cameras.empty()) {
        camera.orthographicSize = board_.cameras[0].size;
        rig.localPosition = {board_.cameras[0].position.x, board_.cameras[0].position.y, 0};
    }
    // Static, so it is shared by the whole process: building another scene redirects it to that
    // scene's camera.
    engine::Camera::main = &camera;
    g_.camera = &camera;
    g_.cameraController = &controller;
}

// Links what the earlier steps made: the row, trap controller, camera controller and templates
// must all be set, as their pointers are copied here. What depends on the screen controls is left
// for BuildCanvas.
void Builder::BuildServices() {
    GameObject& managers = Object("Managers", nullptr);
    auto& gm = Object("GameManager", &managers).AddComponent<GameManager>();
    gm.xButtonController = g_.row;
    gm.trapController = trapController_;
    gm.cameraController = g_.cameraController;
    gm.trapFx = trapFxTemplate_;
    gm.goldenGlowFx = glowTemplate_;
    auto& jackpot = Object("JackPot", &managers).AddComponent<JackPotController>();
    // The component's own colour serves as the fallback, so a layout without this key leaves it
    // unchanged.
    jackpot.jpColor = Look("jackpotColor", jackpot.jpColor);
    gm.jackPotController = &jackpot;
    g_.gameManager = &gm;
    g_.jackpot = &jackpot;
    g_.traps = trapController_;

    auto& pools = Object("Pools", &managers).AddComponent<Managers_Controllers::PoolManager>();
    pools.poolTransform = &Object("PoolIdle", &managers);
    const auto sizes = a_.game.value("pools", json::object());
    // Each pool pairs a template with its size; the game settings may override each size by name,
    // independently of the others.
    pools.pools = {{payoutTemplate_, sizes.value("payoutText", 8)},
                   {trapFxTemplate_, sizes.value("trapFx", 6)},
                   {glowTemplate_, sizes.value("goldenGlow", 4)}};
    g_.pools = &pools;

    // The wallet starts before the bet controls, so their first redraw reads the real balance.
    auto& wallet = Object("Wallet", &managers).AddComponent<MoneyManager>();
    // The very Text that the template's MoneyAnimateView already uses, so this must follow
    // BuildBallsAndTemplates.
    wallet.animate = payoutTemplate_->GetComponent<engine::Text>();
    g_.wallet = &wallet;

    auto& sound = Object("Sound", &managers).AddComponent<Manager::SoundManager>();
    if (audio_) {
        const auto sounds = a_.game.value("sounds", json::object());
        // An entry without a "clip" uses its own key as the clip's name: "click" alone looks up
        // the clip "click". A missing entry acts as an empty object and gets that same clip at
        // volume 0.1.
        auto entry = [&](const char* key, Manager::Sound& into) {
            const auto e = sounds.value(key, json::object());
            into.soundClip = audio_->Clip(e.value("clip", std::string(key)));
            into.volume = e.value("volume", 0.1f);
        };
        entry("click", audio_->data.clickSound);
        entry("currencyChanged", audio_->data.currencyChanged);
        entry("boxCollect", audio_->data.boxCollect);
        entry("testSound", audio_->data.testSound);
        const auto landing = sounds.value("landing", json::object());
        audio_->landing.SetClip(audio_->Clip(landing.value("clip", "pluck")));
        audio_->landing.SetVolume(landing.value("volume", 0.5f));
        const auto music = sounds.value("music", json::object());
        audio_->music.SetClip(audio_->Clip(music.value("clip", "music")));
        audio_->music.SetLoop(true);
        audio_->music.SetVolume(music.value("volume", 0.35f));
        // The manager stores pointers into the rig rather than copies, so the rig must stay alive
        // for as long as the scene can play a sound.
        sound.soundData = &audio_->data;
        sound.loopAudioClip = &audio_->music;
        sound.sfxAudioSource = &audio_->effects;
        sound.boxSource = &audio_->landing;
    }
    g_.sound = &sound;
    g_.ui = &Object("UIManager", &managers).AddComponent<UIManager>();
}

// Reads x and y as canvas positions and places the object relative to the panel's centre: with the
// centre at (540, 960), (640, 1000) becomes (100, 40). The parent's own position is not
// subtracted, so under a control elsewhere on the panel the result is an offset from that control.
// A null parent means the safe panel.
GameObject& Builder::UiObject(const std::string& name, GameObject* parent, const json& spec, Vec2 size) {
    const Vec3 at{spec.value("x", 540.0f) - panelCentre_.x, spec.value("y", 960.0f) - panelCentre_.y, 0};
    GameObject& o = Object(name, parent ? parent : panel_, at);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.size = {spec.value("w", size.x), spec.value("h", size.y)};
    return o;
}

engine::Text& Builder::UiText(const std::string& name, GameObject* parent, const json& spec, const std::string& text) {
    GameObject& o = UiObject(name, parent, spec, {400, 80});
    auto& t = o.AddComponent<engine::Text>();
    // The layout's "text" wins over the argument, which serves as the default wording.
    t.text = spec.value("text", text);
    t.fontSize = spec.value("size", 48.0f);
    t.color = ColorFrom(spec.value("color", json()), {1, 1, 1, 1});
    t.bold = spec.value("bold", false);
    // Outline and shadow fall back to what the component already has, so a spec without them
    // leaves the engine's defaults.
    t.outline = ColorFrom(spec.value("outline", json()), t.outline);
    t.shadow = ColorFrom(spec.value("shadow", json()), t.shadow);
    t.maxWidth = spec.value("maxWidth", 0.0f);
    t.sortingOrder = 5;
    return t;
}

engine::Image& Builder::UiImage(const std::string& name, GameObject* parent, const json& spec) {
    GameObject& o = UiObject(name, parent, spec, {100, 100});
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = a_.Sprite(spec.value("sprite", std::string()));
    return image;
}

// Stacks a face image, the Button and a centred label child. The image is the button's
// targetGraphic, which the risk controls later pick up as the picture for each risk.
engine::Button& Builder::UiButton(const std::string& name, GameObject* parent, const json& spec, const std::string& label) {
    engine::Image& image = UiImage(name, parent, spec);
    GameObject& o = image.gameObject();
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // Giving the panel's centre as the position makes UiObject's subtraction come out at (0, 0),
    // the middle of the button, wherever the button stands.
    json textSpec = {{"x", panelCentre_.x}, {"y", panelCentre_.y}, {"size", spec.value("size", 44.0f)}, {"bold", true}};
    // Copied only when present: an absent key must stay absent for UiText to apply its own
    // defaults.
    for (const char* key : {"color", "outline", "shadow"})
        if (spec.contains(key)) textSpec[key] = spec[key];
    if (spec.contains("labelMaxWidth")) textSpec["maxWidth"] = spec["labelMaxWidth"];
    // The wording is settled here, since textSpec carries no "text" of its own: the button's spec
    // first, then the label passed in.
    engine::Text& text = UiText("Label", &o, textSpec, spec.value("text", label));
    // The label's spec has no width or height, so UiText made it 400 by 80. It takes the button's
    // size instead, to share the face's bounds.
    text.gameObject().GetComponent<engine::RectTransform>()->size = image.gameObject().GetComponent<engine::RectTransform>()->size;
    o.AddComponent<ButtonAnimate>();
    return button;
}

// Builds the screen controls last, because they connect to the row, game manager, lock and wallet
// of the earlier steps. Canvas and safe panel come first, then each group with its controller, and
// the wallet's remaining links at the end, once their targets exist.
void Builder::BuildCanvas() {
    const json& layout = a_.layout;
    canvas_ = &Object("Canvas", nullptr, {540, 960, 0});
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::RectTransform>().size = {engine::Screen::kCanvasWidth, engine::Screen::kCanvasHeight};
    panel_ = &Object("SafePanel", canvas_);
    panel_->AddComponent<engine::RectTransform>();
    panel_->AddComponent<Misc::SafeArea>();
    // Read after the panel is parented, so it includes the canvas position. Every UiObject call
    // below depends on it.
    const Vec3 centre = panel_->Position();
    panelCentre_ = {centre.x, centre.y};

    const json payout = layout.value("payout", json::object());
    g_.payoutStart = &UiObject("PayoutStart", nullptr, payout.value("start", json::object()));
    GameObject& payoutEnd = UiObject("PayoutEnd", nullptr, payout.value("end", json::object()));

    const json top = layout.value("topBar", json::object());
    UiImage("TopPanel", nullptr, top.value("panel", json::object()));
    UiImage("Coin", nullptr, top.value("coin", json::object()));
    UiText("BalanceLabel", nullptr, top.value("balanceLabel", json::object()));
    engine::Text& balance = UiText("Balance", nullptr, top.value("balance", json::object()));
    const json warn = top.value("warning", json::object());
    engine::Image& warningImage = UiImage("Warning", nullptr, warn);
    json warnText = {{"x", panelCentre_.x}, {"y", panelCentre_.y}, {"size", warn.value("size", 36.0f)}, {"bold", true}};
    UiText("Text", &warningImage.gameObject(), warnText, warn.value("text", std::string()));
    // Hidden until needed; both the wallet and the returned scene keep a pointer to it.
    warningImage.gameObject().SetActive(false);
    g_.warning = &warningImage.gameObject();

    // Slot-count buttons.
    const json counts = layout.value("counts", json::object());
    // A plain Object at the panel's centre, so buttons under it get the same positions as if they
    // hung from the panel directly. The risk and bet groups below rely on this too.
    GameObject& countRow = Object("CountButtons", panel_);
    auto& select = countRow.AddComponent<XSelectViewController>();
    const auto countSprites = counts.value("sprites", json::object());
    select.selectButton = a_.Sprite(countSprites.value("selected", "count_selected"));
    select.defaultButton = a_.Sprite(countSprites.value("default", "count_default"));
    select.lockButton = a_.Sprite(countSprites.value("locked", "count_locked"));
    const auto labels = counts.value("labels", json::array());
    const float spacing = counts.value("spacing", 142.0f);
    for (int i = 0; i < 7; ++i) {
        // Button 3 of 0 to 6 stands in the middle at 540. With the default spacing of 142 the
        // first is at 540 - 426 = 114 and the last at 966, and a width of 128 leaves gaps of 14.
        json spec = {{"x", 540.0f + (i - 3) * spacing}, {"y", counts.value("y", 392.0f)}, {"w", counts.value("w", 128.0f)},
                     {"h", counts.value("h", 96.0f)}, {"size", counts.value("size", 44.0f)},
                     {"sprite", countSprites.value("default", "count_default")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (counts.contains(key)) spec[key] = counts[key];
        // Where the layout lists fewer than seven labels, the rest show their slot count: button 0
        // reads 9 and button 6 reads 15.
        const std::string label = i < static_cast<int>(labels.size()) ? labels[i].get<std::string>() : std::to_string(i + 9);
        engine::Button& button = UiButton("Count" + std::to_string(i + 9), &countRow, spec, label);
        select.xButtons.push_back(&button);
        g_.countButtons[i] = &button;
    }
    g_.counts = &select;
    // The controller has only now been created, so the game manager and the lock from earlier
    // steps receive it here.
    g_.gameManager->xSelectViewController = &select;
    g_.lock->xSelectViewController = &select;

    // Risk buttons.
    const json risk = layout.value("risk", json::object());
    GameObject& riskRow = Object("RiskButtons", panel_);
    auto& riskManager = riskRow.AddComponent<RiskManager>();
    riskManager.xButtonController = g_.row;
    const auto riskSprites = risk.value("sprites", json::object());
    riskManager.defaultSelect = a_.Sprite(riskSprites.value("default", "risk_default"));
    riskManager.lowSelect = a_.Sprite(riskSprites.value("low", "risk_low_selected"));
    riskManager.midSelect = a_.Sprite(riskSprites.value("mid", "risk_mid_selected"));
    riskManager.highSelect = a_.Sprite(riskSprites.value("high", "risk_high_selected"));
    const auto riskLabels = risk.value("labels", json::array({"LOW", "MID", "HIGH"}));
    for (int i = 0; i < 3; ++i) {
        // The middle button is at 540 and the others one spacing to each side: 210 and 870 by
        // default.
        json spec = {{"x", 540.0f + (i - 1) * risk.value("spacing", 330.0f)}, {"y", risk.value("y", 270.0f)},
                     {"w", risk.value("w", 300.0f)}, {"h", risk.value("h", 100.0f)}, {"size", risk.value("size", 42.0f)},
                     {"sprite", riskSprites.value("default", "risk_default")}};
        for (const char* key : {"color", "outline", "shadow", "labelMaxWidth"})
            if (risk.contains(key)) spec[key] = risk[key];
        engine::Button& button = UiButton("Risk" + riskLabels[i].get<std::string>(), &riskRow, spec, riskLabels[i]);
        g_.riskButtons[i] = &button;
        // Each risk keeps its colour in view while another is selected: a strip on its face
        // (images draw under texts, so the label stays on top; the selected face is that
        // colour all over).
        const json accent = risk.value("accent", json::object());
        const auto accentSprites = accent.value("sprites", json::array());
        // The strips are optional: a risk with no entry in the list simply has none.
        if (i < static_cast<int>(accentSprites.size())) {
            // Centred on the button in the same way as a label, then shifted by "dy" from its
            // middle.
            const json at = {{"x", panelCentre_.x}, {"y", panelCentre_.y + accent.value("dy", 0.0f)},
                             {"w", accent.value("w", 0.0f)}, {"h", accent.value("h", 0.0f)},
                             {"sprite", accentSprites[i]}};
            UiImage("Accent", &button.gameObject(), at);
        }
    }
    riskManager.lowImage = g_.riskButtons[0]->targetGraphic;
    riskManager.midImage = g_.riskButtons[1]->targetGraphic;
    riskManager.highImage = g_.riskButtons[2]->targetGraphic;
    // The captured reference names the component in the scene, not a local of this function, so
    // the listeners still work after the builder is gone, while that component lives.
    g_.riskButtons[0]->AddListener([&riskManager] { riskManager.Low(); });
    g_.riskButtons[1]->AddListener([&riskManager] { riskManager.Mid(); });
    g_.riskButtons[2]->AddListener([&riskManager] { riskManager.High(); });
    g_.risk = &riskManager;

    // Bet and drop.
    const json bet = layout.value("bet", json::object());
    GameObject& betRow = Object("BetControls", panel_);
    UiImage("BetPanel", &betRow, bet.value("panel", json::object()));
    UiText("BetLabel", &betRow, bet.value("label", json::object()));
    engine::Text& amount = UiText("BetAmount", &betRow, bet.value("amount", json::object()));
    g_.halveButton = &UiButton("Halve", &betRow, bet.value("halve", json::object()), "½");
    g_.doubleButton = &UiButton("Double", &betRow, bet.value("double", json::object()), "×2");
    g_.dropButton = &UiButton("Drop", &betRow, bet.value("drop", json::object()), "DROP");
    auto& shop = betRow.AddComponent<ShopManager>();
    shop.halveButton = g_.halveButton;
    shop.doubleButton = g_.doubleButton;
    shop.buyButton = g_.dropButton;
    // The shop shows the balance in the top bar's text, which is why that bar is built before the
    // bet controls.
    shop.moneyText = &balance;
    shop.selectedAmountText = &amount;
    g_.shop = &shop;
    // The bet cannot change under a falling ball; dropping more balls stays open.
    g_.lock->buttonList = {g_.halveButton, g_.doubleButton};

    MoneyManager& wallet = *g_.wallet;
    // BuildServices made the wallet before the shop and the payout markers existed; these links
    // complete it.
    wallet.shopManager = &shop;
    wallet.start = g_.payoutStart;
    wallet.end = &payoutEnd;
    wallet.warning = g_.warning;
}

// The order matters: each step uses pointers that earlier ones stored, and a step moved forward
// would copy or follow a null. The physics settings go in before the first collider is created.
GameScene Builder::Build() {
    g_.scene = &s_;
    s_.Physics().SetSettings(board_.physics);
    BuildBoard();
    BuildSlotRow();
    BuildLines();
    BuildBallsAndTemplates();
    BuildCamera();
    BuildServices();
    BuildCanvas();
    // Returns a copy of the struct; the pointers in it refer to objects in the scene, so they are
    // good only while that scene keeps them.
    return g_;
}

}  // namespace

// The builder is a temporary and ends with this call; nothing built here points back to it. A null
// `audio` builds the same scene without sound.
GameScene BuildGameScene(engine::Scene& scene, const GameAssets& assets, AudioRig* audio) {
    return Builder(scene, assets, audio).Build();
}

}  // namespace app

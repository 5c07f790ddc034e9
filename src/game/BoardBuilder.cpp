/*
 * Turns the board data and the look settings into scene objects: pins, traps, walls, slots,
 * multiplier lines, the ball, effect templates and cameras. BuildBoard has to come before
 * BuildSlotRow and BuildLines, because it creates the board root, the default transform and the
 * trap layouts they use. Per-slot-count data is held in parallel lists, with entry 0 for the
 * smallest count, and these must stay in step. Finished parts are passed on through the built_
 * pointers.
 */
#include "game/SceneBuilderParts.hpp"

#include <algorithm>

#include "board/CameraController.hpp"
#include "board/TrapController.hpp"
#include "board/TrapFxAnimated.hpp"
#include "board/TrapPinCover.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/PinFlashController.hpp"
#include "presentation/PinHit.hpp"
#include "presentation/SlotHeat.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace game::scene_build {

// Creates the base pins first, then the section pins, then one layout per slot count, and last the
// hit effects. The order matters: layouts refer to pins by their index in pins_, and the last loop
// needs the full pin list.
void Builder::BuildBoard() {
    boardRoot_ = &Object("Board", nullptr);
    const engine::Color pin = NeedColour(boardLook_, "pinColor", "ui/layout.json: board");
    GameObject& base = Object("BasePins", boardRoot_);
    // The counter runs on through the base rows and the sections, so with pins_ empty at the
    // start, the number in a pin's name is also its index in pins_. Adding or reordering pins
    // shifts the indices that trapPins relies on.
    int n = 0;
    for (const auto& row : board_.baseRows)
        for (const auto& p : row) {
            GameObject& o = Object("Pin" + std::to_string(n++), &base, {p.center.x, p.center.y, 0});
            Circle(o, p.radius, board_.pinMaterial);
            Disc(o, p.radius, pin, kPinOrder, engine::DiscLook::Shaded);
            pins_.push_back(&o);
        }
    // Kept as a member because BuildSlotRow derives the height of the slot row from this object's
    // position.
    defaultTransform_ = &Object("DefaultTransform", boardRoot_, {0, board_.defaultTransformY, 0});
    for (size_t i = 0; i < board_.sections.size(); ++i) {
        const auto& section = board_.sections[i];
        GameObject& node = Object("Section" + std::to_string(i), boardRoot_, {0, section.y, 0});
        // Pins keep their exact world coordinates: their holder cancels the section's height.
        GameObject& pins = Object("Pins", &node, {0, -section.y, 0});
        // With section.y = -3 the holder sits at local y 3, so a pin whose centre is at y -4 ends
        // up at world y -4, just as the data gives it.
        for (const auto& p : section.pins) {
            GameObject& o = Object("Pin" + std::to_string(n++), &pins, {p.center.x, p.center.y, 0});
            Circle(o, p.radius, board_.pinMaterial);
            Disc(o, p.radius, pin, kPinOrder, engine::DiscLook::Shaded);
            pins_.push_back(&o);
        }
        // Sections start hidden; they are handed to the TrapController below as xSets.
        node.SetActive(false);
        sections_.push_back(&node);
    }

    // One layout per slot count: its traps, the side walls and the dividers between slots.
    auto& traps = boardRoot_->AddComponent<TrapController>();
    trapController_ = &traps;
    traps.defaultTransform = defaultTransform_;
    traps.xSets = sections_;
    const engine::Color wall = NeedColour(boardLook_, "wallColor", "ui/layout.json: board");
    const engine::Color divider = NeedColour(boardLook_, "dividerColor", "ui/layout.json: board");
    const engine::Color trap = NeedColour(boardLook_, "trapColor", "ui/layout.json: board");
    for (int count = engine::SlotCounts::kMin; count <= engine::SlotCounts::kMax; ++count) {
        GameObject& layout = Object("Layout" + std::to_string(count), boardRoot_);
        layout.SetActive(false);  // switched on below once complete
        // Walls, traps and trapPins are all looked up with this one index, so the three lists must
        // use the same order of slot counts.
        const int k = engine::SlotCounts::Index(count);
        for (size_t w = 0; w < board_.walls[k].size(); ++w)
            WorldShape("Wall" + std::to_string(w), layout, board_.walls[k][w], board_.wallMaterial,
                       wall, kWallOrder);
        const float rowY = board_.SlotRowY(count);
        const auto dividerShape = Local(board_.divider);
        // Dividers stand only between neighbouring slots, one fewer than the slots: 9 slots get
        // dividers 0 to 7. The outer edges are left to the walls.
        for (int i = 0; i + 1 < count; ++i) {
            GameObject& o = Object("Divider" + std::to_string(i), &layout,
                                   {engine::BoardData::SlotX(count, i, board_.xSpace), rowY, 0});
            // The collider and the drawing take the same polygon, so the edge a ball bounces off
            // is the edge the player sees.
            Polygon(o, dividerShape, board_.dividerMaterial);
            Poly(o, dividerShape, divider, kWallOrder);
        }
        auto& cover = layout.AddComponent<TrapPinCover>();
        for (size_t t = 0; t < board_.traps[k].size(); ++t) {
            GameObject& o = WorldShape("Trap" + std::to_string(t), layout, board_.traps[k][t],
                                       board_.trapMaterial, trap, kTrapOrder);
            o.tag = "Trap";
            // This list is flat: it holds the traps of every layout one after another, in order of
            // slot count, and not just those of the layout on show.
            traps.traps.push_back(&o.AddComponent<TrapObject>());
            // A trap stands in place of a pin: that pin is away while this layout is shown.
            if (t < board_.trapPins[k].size()) {
                // trapPins[k] runs parallel to traps[k] and holds indices into pins_. A trap
                // beyond the end of that list, or one with an index out of range such as -1,
                // simply covers no pin.
                const int index = board_.trapPins[k][t];
                if (index >= 0 && index < static_cast<int>(pins_.size())) {
                    GameObject* replaced = pins_[index];
                    auto* covered = replaced->GetComponent<CoveredPin>();
                    // Several layouts may cover the same pin, so the component is added once and
                    // then shared by their covers.
                    if (!covered) covered = &replaced->AddComponent<CoveredPin>();
                    cover.pins.push_back(covered);
                }
            }
        }
        // Just the layout for the smallest count is left active, which matches the boxCount that
        // BuildSlotRow gives the row at the start.
        layout.SetActive(count == engine::SlotCounts::kMin);
        trapLayouts_.push_back(&layout);
    }

    // Pins light up and tick when hit (drawing and sound only; the bodies stay as they are).
    auto& flashes = Object("PinFlashes", boardRoot_).AddComponent<PinFlashController>();
    flashes.flashColor = NeedColour(boardLook_, "pinFlashColor", "ui/layout.json: board");
    flashes.flashTime = Need<float>(boardLook_, "pinFlashTime", "ui/layout.json: board");
    const float pitchLow = Need<float>(boardLook_, "pinTickPitchLow", "ui/layout.json: board"),
                pitchHigh = Need<float>(boardLook_, "pinTickPitchHigh", "ui/layout.json: board");
    // Half the width of the widest slot row, used as the span for the pitch, so a pin sounds the
    // same whatever slot count is shown.
    const float halfWidth = engine::SlotCounts::kMax * board_.xSpace / 2;
    for (GameObject* o : pins_) {
        auto& hit = o->AddComponent<PinHit>();
        hit.pin = o->GetComponent<engine::SpriteRenderer>();
        // The same colour the pin's disc was created with; the two must agree for a pin to look
        // unchanged after a flash.
        hit.rest = pin;
        hit.flashes = &flashes;
        const float across =
            std::clamp((o->Position().x + halfWidth) / (2 * halfWidth), 0.0f, 1.0f);
        // Pitch rises linearly from left to right. A pin at x = 0 has across = 0.5 and gets the
        // middle of the two pitches, one at -halfWidth gets pitchLow, and pins further out are
        // clamped to the end values.
        hit.pitch = pitchLow + (pitchHigh - pitchLow) * across;
    }
}

// Builds the row with its slots and copies the per-count tables into it. Needs defaultTransform_
// and trapLayouts_ from BuildBoard.
void Builder::BuildSlotRow() {
    // The row sits where PositionCalculate puts it for 9 slots, computed the same way, so that
    // the 9-slot board is bit-identical at start and after coming back from another count.
    GameObject& rowObject = Object("SlotRow", nullptr);
    rowObject.localPosition = {0, defaultTransform_->Position().y - board_.positionSetValues, 0};
    auto& row = rowObject.AddComponent<XButtonController>();
    row.xSpace = board_.xSpace;
    row.positionSetValues = board_.positionSetValues;
    row.boxCount = engine::SlotCounts::BoxCount(engine::SlotCounts::kMin);
    row.traps = trapLayouts_;
    const auto body = Local(board_.slotBody);
    const float labelSize = Need<float>(boardLook_, "slotLabelSize",
                                        "ui/layout.json: board");  // hundredths of a world unit
    const engine::Color labelColor =
        NeedColour(boardLook_, "slotLabelColor", "ui/layout.json: board");
    const engine::Color labelOutline =
        NeedColour(boardLook_, "slotLabelOutline", "ui/layout.json: board");
    // The slot is drawn as a bucket of its own size (drawing only: the body the ball touches is
    // the slot's collider, unchanged). The multiplier sits in its middle and never runs over
    // its edges.
    float bodyTop = body.empty() ? 0 : body[0].y, bodyBottom = bodyTop;
    // Finds the vertical extent of the collider polygon; the bucket's height is measured from it.
    // An empty polygon leaves both values at 0.
    for (const Vec2& v : body)
        bodyTop = std::max(bodyTop, v.y), bodyBottom = std::min(bodyBottom, v.y);
    const json bucket = Need<json>(boardLook_, "bucket", "ui/layout.json: board");
    const float bucketWidth =
        board_.xSpace * Need<float>(bucket, "width", "ui/layout.json: board.bucket");
    const float bucketTop = bodyTop + Need<float>(bucket, "top", "ui/layout.json: board.bucket");
    // Both margins point outwards: a positive "top" raises the upper edge above the body and a
    // positive "below" lowers the bottom edge beneath it.
    const float bucketBottom =
        bodyBottom - Need<float>(bucket, "below", "ui/layout.json: board.bucket");
    const float labelY = (bucketTop + bucketBottom) / 2;
    // Text is measured in hundredths of a world unit, hence the factor 100, and the padding is
    // taken off both sides. A bucket 0.6 wide with a padding of 5 leaves 60 - 10 = 50 for the
    // label.
    const float labelWidth = bucketWidth * 100 - 2 * Need<float>(boardLook_, "slotLabelPadding",
                                                                 "ui/layout.json: board");
    // A slot's face is drawn in a frame of its own scale, so that the dip of a landing (a fixed
    // distance in the face's units) reads as a short bounce of the slot, not a fall out of the row.
    const float face =
        std::max(Need<float>(boardLook_, "slotFaceScale", "ui/layout.json: board"), 0.01f);
    // Slots for the largest count are created up front, while boxCount above starts at the
    // smallest, so a change of count needs no new slot objects.
    for (int i = 0; i < engine::SlotCounts::kMax; ++i) {
        GameObject& slotObject = Object("Slot" + std::to_string(i), &rowObject);
        auto& slot = slotObject.AddComponent<XButton>();
        // The collider belongs to the slot object, outside the scaled frame, so neither the face
        // scale nor the landing animation moves what the ball touches.
        Polygon(slotObject, body, board_.slotMaterial);
        GameObject& frame = Object("Face", &slotObject);
        // Sizes and offsets below this frame are divided by face to cancel its scale. With face =
        // 0.5 a bucket 0.6 wide is stored as 1.2 and still shows as 0.6. A new child needs the
        // same division.
        frame.localScale = {face, face, 1};
        GameObject& visual = Object("Body", &frame);
        GameObject& bucketObject = Object("Bucket", &visual, {0, labelY / face, 0});
        auto& shape = bucketObject.AddComponent<engine::SpriteRenderer>();
        shape.shape = engine::WorldShape::RoundedBox;
        shape.size = {bucketWidth / face, (bucketTop - bucketBottom) / face};
        shape.cornerRadius = Need<float>(bucket, "corner", "ui/layout.json: board.bucket") / face;
        shape.sortingOrder = kSlotOrder;
        slot.renderer = &shape;
        GameObject& label = Object("Label", &visual, {0, labelY / face, 0});
        auto& text = label.AddComponent<engine::Text>();
        text.fontSize = labelSize / face;
        text.maxWidth = labelWidth / face;
        text.color = labelColor;
        text.outline = labelOutline;
        text.bold = true;
        text.condensed = Need<bool>(boardLook_, "slotLabelCondensed", "ui/layout.json: board");
        text.sortingOrder = kSlotOrder + 1;
        slot.text = &text;
        // The animation moves the node inside the frame, so its distances are multiplied by face:
        // a dip of 0.4 units with face = 0.5 shows as 0.2. The bucket and the label move together,
        // as both are children of this node.
        slot.animationTransform = &visual;
        row.xButtons.push_back(&slot);
    }
    auto& heat = rowObject.AddComponent<SlotHeat>();
    heat.row = &row;
    heat.ramp = HeatRamp();
    // The order of the pointers in this and the next four arrays is the index k used in the copy
    // loop: entry 0 is for 9 slots, entry 6 for 15. Swapping two entries would give a slot count
    // another count's values without any error.
    std::vector<engine::Color>* colors[] = {&row.colors9,  &row.colors10, &row.colors11,
                                            &row.colors12, &row.colors13, &row.colors14,
                                            &row.colors15};
    std::vector<float>* pitch[] = {&row.pitchValues9,  &row.pitchValues10, &row.pitchValues11,
                                   &row.pitchValues12, &row.pitchValues13, &row.pitchValues14,
                                   &row.pitchValues15};
    std::vector<float>* low[] = {&row.lowValues9,  &row.lowValues10, &row.lowValues11,
                                 &row.lowValues12, &row.lowValues13, &row.lowValues14,
                                 &row.lowValues15};
    std::vector<float>* mid[] = {&row.midValues9,  &row.midValues10, &row.midValues11,
                                 &row.midValues12, &row.midValues13, &row.midValues14,
                                 &row.midValues15};
    std::vector<float>* high[] = {&row.highValues9,  &row.highValues10, &row.highValues11,
                                  &row.highValues12, &row.highValues13, &row.highValues14,
                                  &row.highValues15};
    // kCount must not exceed the seven entries in each array above, or the loop reads past their
    // ends; a new slot count needs a new entry in all five.
    for (int k = 0; k < engine::SlotCounts::kCount; ++k) {
        *colors[k] = assets_.slots[k].colors;
        *pitch[k] = assets_.slots[k].pitch;
        *low[k] = assets_.slots[k].low;
        *mid[k] = assets_.slots[k].mid;
        *high[k] = assets_.slots[k].high;
    }
    built_.row = &row;
}

// Each line becomes a hidden sensor box with two child markers for the ends of its spawn range.
// Needs boardRoot_ from BuildBoard.
void Builder::BuildLines() {
    // Multiplier lines are sensors in every world from the start, hidden until a boost shows
    // them, so showing them never changes a world that holds balls.
    GameObject& lines = Object("XLines", boardRoot_);
    const engine::Color color = NeedColour(boardLook_, "xLineColor", "ui/layout.json: board");
    for (size_t i = 0; i < board_.xLines.size(); ++i) {
        const auto& line = board_.xLines[i];
        GameObject& o = Object("XLine" + std::to_string(i), &lines, {0, line.y, 0});
        const float w = line.halfWidth, h = line.halfHeight;
        // The corners are relative to the line's own object, so the box is centred on line.y; half
        // sizes of 2 and 0.1 give a box 4 wide and 0.2 high.
        std::vector<Vec2> box{{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        auto& c = Polygon(o, box, {});
        c.isTrigger = true;
        c.alwaysInWorld = true;
        Poly(o, box, color, kLineOrder);
        // The markers are children of the line, so its height is subtracted: for line.y = 2 and
        // spawnY = 2.5 the local y is 0.5, which puts the marker back at 2.5.
        Object("SpawnLeft", &o, {line.spawnXMin, line.spawnY - line.y, 0});
        Object("SpawnRight", &o, {line.spawnXMax, line.spawnY - line.y, 0});
        o.SetActive(false);
    }
}

void Builder::BuildBallsAndTemplates() {
    templates_ = &Object("Templates", nullptr);
    // The parent is switched off, not each template, so the originals stay out of play while their
    // own active flags are left alone.
    templates_->SetActive(false);

    GameObject& ball = Object("Ball", templates_);
    auto& b = ball.AddComponent<Ball>();
    auto& body = ball.AddComponent<engine::Rigidbody2D>();
    // One radius sets the collider, the sprite and, times a scale, the glow, so the drawn ball
    // keeps the size of its body.
    const float radius = board_.ball.radius;
    engine::PhysicsSystem::Apply(board_.ball, body);
    auto& collider = ball.AddComponent<Collider2D>();
    collider.radius = radius;
    b.physicsBody = &body;
    GameObject& glow = Object("Glow", &ball);
    // Sorted one step below the ball so that the halo shows behind it.
    Disc(glow, radius * Need<float>(boardLook_, "ballGlowScale", "ui/layout.json: board"),
         NeedColour(boardLook_, "ballGlowColor", "ui/layout.json: board"), kBallOrder - 1,
         engine::DiscLook::Glow);
    glow.SetActive(false);
    b.goldenObject = &glow;
    GameObject& sprite = Object("Sprite", &ball);
    b.spriteRenderer = &Disc(sprite, radius, {1, 1, 1, 1}, kBallOrder, engine::DiscLook::Shaded);
    built_.ballTemplate = &ball;

    trapFxTemplate_ = &Object("TrapFx", templates_);
    trapFxTemplate_->AddComponent<TrapFxAnimated>();
    Disc(*trapFxTemplate_, 0.14f, NeedColour(boardLook_, "trapFxColor", "ui/layout.json: board"),
         kFxOrder, engine::DiscLook::Glow);

    // Payout texts: flown in the top band's lanes (taken into the canvas; lanes set there).
    payoutTemplate_ = &Object("PayoutText", templates_);
    payoutTemplate_->AddComponent<engine::RectTransform>().size = {600, 90};
    auto& view = payoutTemplate_->AddComponent<MoneyAnimateView>();
    auto& payoutText = payoutTemplate_->AddComponent<engine::Text>();
    // Unlike the board look values, the payout settings are optional: without a "payout" block or
    // its "size" the text is 64 high.
    payoutText.fontSize = assets_.layout.value("payout", json::object()).value("size", 64.0f);
    payoutText.bold = true;
    payoutText.display = true;
    payoutText.outline = {0, 0, 0, 0.6f};
    payoutText.sortingOrder = 20;
    view.text = &payoutText;
    const json payout = assets_.layout.value("payout", json::object());
    // The view's own value serves as the default, so a missing key leaves it as it was.
    view.fadeFrom = payout.value("fadeFrom", view.fadeFrom);

    goldenGlowTemplate_ = &Object("GoldenGlow", templates_);
    // One step below the traps, so the glow appears behind the trap and does not hide it.
    Disc(*goldenGlowTemplate_, 0.18f,
         NeedColour(boardLook_, "goldenGlowColor", "ui/layout.json: board"), kTrapOrder - 1,
         engine::DiscLook::Glow);

    // Balls are placed by world position under their container: keep it at the origin,
    // unscaled, so a ball's world x is exactly its recorded start x.
    built_.balls = &Object("Balls", nullptr);
    built_.lock = &built_.balls->AddComponent<ButtonDisableController>();

    GameObject& spawnerObject = Object("Spawner", nullptr, {0, board_.spawn.y, 0});
    auto& spawner = spawnerObject.AddComponent<Spawner>();
    spawner.spawnObj = &ball;
    spawner.ballParent = built_.balls;
    spawner.greenColor = assets_.green;
    spawner.yellowColor = assets_.yellow;
    spawner.redColor = assets_.red;
    spawner.goldColor = assets_.gold;
    spawner.defaultGameDifficulty = assets_.defaultGameDifficulty;
    spawner.lowPercentage = assets_.Percentage(XType::low);
    spawner.midPercentage = assets_.Percentage(XType::mid);
    spawner.highPercentage = assets_.Percentage(XType::high);
    for (int r = 0; r < 3; ++r) {
        // The asset tables are indexed 0 low, 1 mid, 2 high; this choice must keep to that order,
        // or a risk level would play with another level's table.
        auto& list = r == 0 ? spawner.low : r == 1 ? spawner.mid : spawner.high;
        list.assign(assets_.tables[r].begin(), assets_.tables[r].end());
    }
    built_.spawner = &spawner;
}

void Builder::BuildCamera() {
    GameObject& rig = Object("MainCamera", nullptr);
    auto& camera = rig.AddComponent<engine::Camera>();
    // The camera's present colour is passed as the fallback, here and for the two colours below.
    camera.background = ColorFrom(assets_.layout.value("background", json()), camera.background);
    camera.backgroundBottom =
        ColorFrom(assets_.layout.value("backgroundBottom", json()), camera.backgroundBottom);
    camera.vignette = ColorFrom(assets_.layout.value("vignette", json()), camera.vignette);
    auto& controller = rig.AddComponent<CameraController>();
    controller.cam = &camera;
    GameObject& refs = Object("ReferenceCameras", nullptr);
    // The reference cameras only carry a position and a size for the controller, so they stay
    // switched off and the main camera is the one in use.
    refs.SetActive(false);
    for (const auto& ref : board_.cameras) {
        GameObject& o = Object("RefCam" + std::to_string(ref.slots), &refs,
                               {ref.position.x, ref.position.y, 0});
        auto& c = o.AddComponent<engine::Camera>();
        c.orthographicSize = ref.size;
        controller.refCameras.push_back(&c);
    }
    // The first reference camera gives the opening view. With none in the data, the camera keeps
    // its default size and the rig stays where it was created.
    if (!board_.cameras.empty()) {
        camera.orthographicSize = board_.cameras[0].size;
        rig.localPosition = {board_.cameras[0].position.x, board_.cameras[0].position.y, 0};
    }
    engine::Camera::main = &camera;
    built_.camera = &camera;
    built_.cameraController = &controller;
}

}  // namespace game::scene_build

/*
 * Keeps the starting conditions of a landed ball's fall and plays it again by simulating it anew,
 * not from recorded positions. Reached fills pending_, and KeepLast moves it into wins_, so
 * KeepLast must follow the landing it belongs to before another ball reaches a slot. Play has
 * Simulate compute the whole path up front and stops the game clock. Update then moves elapsed_
 * along that path in real time, with Show drawing each position, and End gives the clock and the
 * live balls back.
 */
#include "presentation/InstantReplay.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace {

// A missing row, a missing slot and a slot outside the row all give -1.
int PlaceInRow(const XButtonController* row, const XButton* slot) {
    if (!row || !slot) return -1;
    const auto& slots = row->xButtons;
    const auto it = std::find(slots.begin(), slots.end(), slot);
    return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again without end.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// to_string writes six decimals: 0.25 becomes "0.250000" and is trimmed to "0.25x", while 1 is
// trimmed to "1." and then loses the point to give "1x".
std::string SpeedText(float speed) {
    std::string text = std::to_string(speed);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "x";
}

}  // namespace

// The result refers to the cache itself and changes with the next rebuild, so a caller that keeps
// it must copy it, as Reached does.
const std::vector<int>& InstantReplay::SlotsOfShapes(
    const std::vector<engine::Collider2D*>& colliders) {
    ShapeSlots& kept = shapeSlots_;
    const std::vector<XButton*> none;
    const std::vector<XButton*>& slots = row ? row->xButtons : none;
    // A slot added to or taken from a collider's object changes the board list's version: the
    // kept answer holds without a look at each collider.
    const uint64_t version = scene().Physics().BoardListVersion();
    // Sizes are compared before the colliders because this form of std::equal reads as many kept
    // entries as there are new ones.
    const bool same = kept.boardVersion == version && kept.colliders.size() == colliders.size() &&
                      std::equal(colliders.begin(), colliders.end(), kept.colliders.begin()) &&
                      std::equal(slots.begin(), slots.end(), kept.row.begin(), kept.row.end());
    if (same) return kept.slotOfShape;
    kept.colliders.assign(colliders.begin(), colliders.end());
    kept.row.assign(slots.begin(), slots.end());
    kept.boardVersion = version;
    kept.slotOfShape.clear();
    kept.slotOfShape.reserve(colliders.size());
    // A collider without a slot still gets an entry, since Simulate looks up this list by shape id
    // and a gap would shift every later slot.
    for (const engine::Collider2D* collider : colliders)
        kept.slotOfShape.push_back(
            collider ? PlaceInRow(row, collider->gameObject().GetComponent<XButton>()) : -1);
    return kept.slotOfShape;
}

// The pending mark is cleared first: if the fall cannot be recorded, KeepLast finds nothing
// instead of pairing the payment with an earlier ball.
void InstantReplay::Reached(const Ball& fallen, const XButton& slot) {
    hasPending_ = false;
    const engine::Rigidbody2D* body = fallen.physicsBody;
    if (!body) return;
    engine::PhysicsSystem& physics = scene().Physics();
    const auto* board = physics.BoardOf(*body);
    const auto* colliders = physics.CollidersOf(*body);
    if (!board || !colliders || fallen.FallStart().step < 0) return;
    KeptWin& win = pending_;
    // A world's board never changes: the copy of the last landing in it still holds.
    if (pendingWorld_ != body->worldSerial) {
        win.board = *board;
        pendingWorld_ = body->worldSerial;
    }
    win.slotOfShape = SlotsOfShapes(*colliders);
    win.ball = engine::PhysicsSystem::SpecOf(*body);
    // The ball's own start goes in last, which is how Simulate tells the winner from its
    // ancestors.
    win.chain = fallen.lineage;
    win.chain.push_back(fallen.FallStart());
    win.goldenStep = fallen.goldenStep;
    // The risk noted at the drop comes first, as the row's setting may have changed during the
    // fall.
    win.risk = fallen.hasDropRisk ? fallen.dropRisk : row ? row->GetXType() : XType::low;
    // pending_ is reused from landing to landing, so the colour and the gold mark are reset in
    // case no spawner is there to set them.
    win.color = KeptWin{}.color;
    win.goldFromStart = false;
    if (const Spawner* spawner = Spawner::Instance()) {
        win.color = win.risk == XType::low   ? spawner->GreenColor()
                    : win.risk == XType::mid ? spawner->YellowColor()
                                             : spawner->RedColor();
        // An extra ball of a golden ball is gold-coloured from its start without being golden.
        win.goldFromStart = !fallen.IsGolden() && fallen.spriteRenderer &&
                            fallen.spriteRenderer->color == spawner->GoldColor();
    }
    win.slot = PlaceInRow(row, &slot);
    win.slotCount = row ? row->boxCount + 1 : 0;
    hasPending_ = true;
}

// Clearing hasPending_ lets one landing be kept only once; a second call returns 0.
long InstantReplay::KeepLast(const BigInt& payout, float multiplier, const std::string& title) {
    if (!hasPending_) return 0;
    hasPending_ = false;
    pending_.payout = payout;
    pending_.multiplier = multiplier;
    pending_.title = title;
    pending_.serial = nextSerial_++;
    wins_.push_front(std::move(pending_));
    pending_ = {};
    // The board was moved out with the win. Forgetting its world makes the next landing copy the
    // board again, even when it happens in the same world.
    pendingWorld_ = 0;
    while (wins_.size() > keep) wins_.pop_back();
    const KeptWin& kept = wins_.front();
    engine::Log::Info(fmt::format("Big win kept for a replay: {} in slot {} of {}",
                                  MultiplierLabel(kept.multiplier), kept.slot, kept.slotCount));
    return kept.serial;
}

// A win's place shifts whenever a newer one is put in front, while its serial stays the same.
int InstantReplay::IndexOf(long serial) const {
    for (std::size_t i = 0; i < wins_.size(); ++i)
        if (wins_[i].serial == serial) return static_cast<int>(i);
    return -1;
}

// Each ball of the chain falls alone in a fresh world, and all their points go into one list. If
// the chain starts at steps 100 and 340, the ancestor runs 240 steps and adds 241 points with its
// start, so the winner begins at index 241. The winner runs until it touches a slot or maxSteps is
// used up, which leaves landedSlot at -1.
ReplayPath InstantReplay::Simulate(const KeptWin& win, const engine::PhysicsSettings& settings,
                                   int maxSteps) {
    ReplayPath path;
    for (std::size_t i = 0; i < win.chain.size(); ++i) {
        const DropStart& start = win.chain[i];
        const bool winner = i + 1 == win.chain.size();
        // An ancestor is shown up to the step its line let the next ball of the chain in.
        const long steps = winner ? maxSteps : win.chain[i + 1].step - start.step;
        engine::PhysicsWorld world(settings, win.board);
        const engine::BallHandle handle = world.AddBall(win.ball, start.at, 1);
        path.starts.push_back(path.points.size());
        path.points.push_back(start.at);
        for (long k = 1; k <= steps; ++k) {
            world.Step();
            path.points.push_back(world.Position(handle));
            // goldenStep counts in the live world's steps, hence the start step is added to k.
            // Only the first match is stored, as the index of the point just added: a start at
            // step 340 and gold at step 400 give k = 60.
            if (winner && path.goldenFrom < 0 && win.goldenStep >= 0 &&
                start.step + k >= win.goldenStep)
                path.goldenFrom = static_cast<long>(path.points.size()) - 1;
            if (!winner) continue;
            // The first slot touched settles it, as for a live ball (events come sorted).
            for (const engine::ContactEvent& e : world.Events()) {
                // Ids past the table have no slot entry and must not index it.
                if (e.sensor || e.otherId >= win.slotOfShape.size()) continue;
                if (const int slot = win.slotOfShape[e.otherId]; slot >= 0) {
                    path.landedSlot = slot;
                    break;
                }
            }
            if (path.landedSlot >= 0) break;
        }
    }
    return path;
}

bool InstantReplay::CanPlay(std::size_t which) const {
    if (which >= wins_.size()) return false;
    // The same board as the one on screen: the replay lands among the slots the player sees.
    return engine::SameBoard(wins_[which].board, scene().Physics().CollectBoard());
}

bool InstantReplay::Play(std::size_t which) {
    // Playing over a running replay would save the stopped clock's 0 as the scale to restore, and
    // End would then leave the game frozen.
    if (playing_ || !CanPlay(which)) return false;
    const KeptWin& win = wins_[which];
    path_ = Simulate(win, scene().Physics().Settings(), maxSteps);
    playedSlot_ = win.slot;
    // Until here neither the clock nor the scene has been touched, so a refusal leaves the game
    // running.
    if (path_.points.empty()) return false;
    playing_ = true;
    elapsed_ = 0;
    heldFor_ = 0;
    // The game stands still under the replay: no ball falls, no countdown runs.
    engine::GameClock& clock = scene().Clock();
    savedTimeScale_ = clock.timeScale;
    clock.timeScale = 0;
    HideLiveBalls(true);
    if (caption) {
        std::string text = Replace(captionFormat, "{title}", win.title);
        caption->text = Replace(text, "{multiplier}", MultiplierLabel(win.multiplier));
    }
    if (speedLabel) speedLabel->text = SpeedText(Speed());
    // A ball that turned golden on the way starts in its risk colour and turns gold where it did.
    if (ballLook) ballLook->color = win.goldFromStart ? goldColor : win.color;
    if (ball) ball->SetActive(true);
    if (landingFlash) landingFlash->SetActive(false);
    if (overlay) overlay->SetActive(true);
    // Places the ball and trail for the first frame. It comes after the colour is set because the
    // trail dots copy it.
    Show(0);
    return true;
}

void InstantReplay::End() {
    // Without a replay there is no current saved scale, and restoring an old one would disturb the
    // game clock.
    if (!playing_) return;
    playing_ = false;
    scene().Clock().timeScale = savedTimeScale_;
    HideLiveBalls(false);
    if (ball) ball->SetActive(false);
    for (engine::SpriteRenderer* dot : trail)
        if (dot) dot->gameObject().SetActive(false);
    if (landingFlash) landingFlash->SetActive(false);
    if (overlay && overlay->ActiveSelf()) overlay->SetActive(false);
}

// Works during a replay too: elapsed_ counts steps, not seconds, so the ball goes on from where it
// is at the new pace.
void InstantReplay::NextSpeed() {
    if (speeds.empty()) return;
    speed_ = (speed_ + 1) % speeds.size();
    if (speedLabel) speedLabel->text = SpeedText(Speed());
}

// Walks the whole tree under liveBalls with its own stack. Only the renderers are switched; the
// objects stay active.
void InstantReplay::HideLiveBalls(bool hide) {
    if (!liveBalls) return;
    std::vector<engine::GameObject*> open(liveBalls->Children().begin(),
                                          liveBalls->Children().end());
    while (!open.empty()) {
        engine::GameObject* object = open.back();
        open.pop_back();
        if (auto* look = object->GetComponent<engine::SpriteRenderer>()) look->SetEnabled(!hide);
        for (engine::GameObject* child : object->Children()) open.push_back(child);
    }
}

// The whole part of at picks a point and the fraction blends towards the next: 12.25 draws the
// ball a quarter of the way from point 12 to 13. The path must hold at least one point, which Play
// checks.
void InstantReplay::Show(double at) {
    const auto& points = path_.points;
    const std::size_t last = points.size() - 1;
    const std::size_t i = std::min(static_cast<std::size_t>(at), last);
    engine::Vec2f p = points[i];
    // Between two steps the ball is drawn between their points, but never across the jump from
    // a ball to the next of its chain.
    const bool jump =
        std::find(path_.starts.begin(), path_.starts.end(), i + 1) != path_.starts.end();
    if (i < last && !jump) {
        const float f = static_cast<float>(at - static_cast<double>(i));
        p = {p.x + (points[i + 1].x - p.x) * f, p.y + (points[i + 1].y - p.y) * f};
    }
    if (ball) ball->SetPosition({p.x, p.y, 0});
    if (ballLook && path_.goldenFrom >= 0 && static_cast<long>(i) >= path_.goldenFrom)
        ballLook->color = goldColor;
    for (std::size_t k = 0; k < trail.size(); ++k) {
        engine::SpriteRenderer* dot = trail[k];
        if (!dot) continue;
        // With a gap of 2, dot 0 trails by 2 steps and dot 2 by 6. The signed type lets the result
        // go below zero near the start, where the dot is hidden.
        const long back = static_cast<long>(i) - static_cast<long>((k + 1) * trailGap);
        const bool shown = back >= 0;
        dot->gameObject().SetActive(shown);
        if (!shown) continue;
        const engine::Vec2f q = points[static_cast<std::size_t>(back)];
        dot->gameObject().SetPosition({q.x, q.y, 0});
        dot->color = ballLook ? ballLook->color : engine::Color{1, 1, 1, 1};
        // Replaces the alpha copied with the colour. In a trail of 5 it falls from 0.55 at the
        // newest dot to 0.11 at the oldest.
        dot->color.a = 0.55f * (1.0f - static_cast<float>(k) / static_cast<float>(trail.size()));
    }
}

void InstantReplay::Update() {
    if (!playing_) return;
    // The game's clock stands still: the replay runs on real time, slowed by its speed.
    const float dt = scene().Clock().unscaledDeltaTime;
    const double last = static_cast<double>(path_.points.size() - 1);
    if (elapsed_ < last) {
        // Converts real time to physics steps: a 0.016 s frame at speed 0.25 with a 0.02 s step
        // advances 0.2 of a step. Capping at the last point makes the landing code below run once,
        // and later frames go on to the hold.
        elapsed_ = std::min(last, elapsed_ + dt * Speed() / scene().Physics().Settings().step);
        Show(elapsed_);
        if (elapsed_ < last) return;
        engine::Log::Info(fmt::format("Replay landed in slot {} (the win landed in slot {})",
                                      path_.landedSlot, playedSlot_));
        // The slot number comes from the kept win, so it is checked against the present row before
        // use.
        if (landingFlash && row && path_.landedSlot >= 0 &&
            path_.landedSlot < static_cast<int>(row->xButtons.size())) {
            landingFlash->SetPosition(row->xButtons[path_.landedSlot]->gameObject().Position());
            landingFlash->SetActive(true);
        }
        return;
    }
    // The hold also runs on unscaled time, since scaled time stands still until End.
    heldFor_ += dt;
    if (heldFor_ >= holdAfter) End();
}

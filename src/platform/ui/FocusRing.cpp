/*
 * Chooses which button a gamepad acts on and keeps the ring drawn around it. Focused() is the gate
 * for the rest: it checks the remembered button against the current candidates and replaces it
 * when it has gone, so Move and LateUpdate both start from its answer. Move then hands the
 * candidates' rects to Nearest, and LateUpdate places the ring once per frame.
 */
#include "platform/ui/FocusRing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/ScreenOwner.hpp"

namespace engine {
namespace {

Vec2 Centre(const RectTransform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

RectTransform::Rect RectOf(const Button& button) {
    if (const auto* rect = button.gameObject().GetComponent<RectTransform>())
        return rect->WorldRect();
    // Without a RectTransform the button counts as a point at its position, so it can still be
    // reached and ringed.
    const Vec3 p = button.gameObject().Position();
    return {p.x, p.y, 0, 0};
}

}  // namespace

int FocusRing::Nearest(const std::vector<RectTransform::Rect>& rects, int from, Vec2 direction) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return -1;
    const float length = std::hypot(direction.x, direction.y);
    // A zero direction cannot be normalised, and dividing by its length would spoil the scores.
    if (length <= 0) return -1;
    const Vec2 d{direction.x / length, direction.y / length};
    const Vec2 here = Centre(rects[from]);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from) continue;
        const Vec2 there = Centre(rects[i]);
        const float dx = there.x - here.x, dy = there.y - here.y;
        const float ahead = dx * d.x + dy * d.y;
        // The margin of one unit keeps buttons in the same row, a fraction off level, from
        // counting as above or below.
        if (ahead <= 1) continue;  // not that way
        // With d of length 1, the cross product is the distance from the line of travel.
        const float aside = std::fabs(dx * d.y - dy * d.x);
        // A button 100 ahead and 40 aside scores 200, so one 190 straight ahead beats it.
        const float score = ahead + 2.5f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

Button* FocusRing::Focused() {
    const std::vector<Button*> list = candidates ? candidates() : std::vector<Button*>{};
    auto among = [&](Button* b) {
        return b && std::find(list.begin(), list.end(), b) != list.end();
    };
    // The token is tested first because a new button may sit at a dead one's address; the pointer
    // itself is only compared, not followed, until both tests pass.
    if (!focusedLife_.expired() && among(focused_)) return focused_;
    // A popup's main action first, then home (DROP on the main screen), then whatever is there.
    const ModalLayer* top = ScreenOwner::Top();
    Button* fallback = top && among(top->firstFocus) ? top->firstFocus
                       : among(home)                 ? home
                       : list.empty()                ? nullptr
                                                     : list.front();
    // The fallback is remembered, so the focus stays there even if the earlier button becomes a
    // candidate again.
    focused_ = fallback;
    focusedLife_ = fallback ? fallback->LifeToken() : std::weak_ptr<void>{};
    return fallback;
}

void FocusRing::FocusOn(Button* button) {
    focused_ = button ? button : home;
    focusedLife_ = focused_ ? focused_->LifeToken() : std::weak_ptr<void>{};
}

void FocusRing::Move(Vec2 direction) {
    Button* current = Focused();
    if (!current) return;
    // A focused button is always one of the candidates, so the function is known to be set here.
    const std::vector<Button*> list = candidates();
    std::vector<RectTransform::Rect> rects;
    int from = -1;
    for (Button* b : list) {
        if (b == current) from = static_cast<int>(rects.size());
        rects.push_back(RectOf(*b));
    }
    // Indices in rects match those in list, which makes next usable for both.
    if (const int next = Nearest(rects, from, direction); next >= 0) FocusOn(list[next]);
}

void FocusRing::SetShown(bool shown) {
    shown_ = shown;
    if (ring && !shown) ring->gameObject().SetActive(false);
}

void FocusRing::LateUpdate() {
    if (!ring) return;
    Button* focused = shown_ ? Focused() : nullptr;
    GameObject& drawn = ring->gameObject();
    if (drawn.ActiveSelf() != (focused != nullptr)) drawn.SetActive(focused != nullptr);
    if (!focused) return;
    const RectTransform::Rect r = RectOf(*focused);
    const Vec2 c = Centre(r);
    drawn.SetPosition({c.x, c.y, drawn.Position().z});
    if (auto* rect = drawn.GetComponent<RectTransform>())
        rect->size = {r.width + 2 * margin, r.height + 2 * margin};
}

}  // namespace engine

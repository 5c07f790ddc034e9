#include "economy/MoneyAnimateView.hpp"

#include <algorithm>

#include "foundation/Extension.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

namespace {
constexpr float kFlight = 0.7f;
}  // namespace

std::size_t MoneyAnimateView::TakeLane(std::size_t count, double now) {
    Lanes& l = *lanes;
    if (l.occupants.size() < count) {
        l.occupants.resize(count, nullptr);
        l.since.resize(count, 0);
    }
    // A free lane after the last one taken, so that a short burst steps across the row.
    std::size_t lane = count;
    for (std::size_t i = 0; i < count && lane == count; ++i)
        if (!l.occupants[(l.next + i) % count]) lane = (l.next + i) % count;
    if (lane == count) {
        lane = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (l.since[i] < l.since[lane]) lane = i;
        if (MoneyAnimateView* older = l.occupants[lane]) {
            older->givenUp_ = true;  // still flies to its pool, unseen
            if (older->text) older->text->color.a = 0;
        }
    }
    l.occupants[lane] = this;
    l.since[lane] = now;
    l.next = (lane + 1) % count;
    return lane;
}

void MoneyAnimateView::LeaveLane() {
    if (!lanes) return;
    for (auto*& occupant : lanes->occupants)
        if (occupant == this) occupant = nullptr;
}

bool MoneyAnimateView::Shown() const {
    return gameObject().ActiveInHierarchy() && !givenUp_ && text && text->color.a > 0;
}

void MoneyAnimateView::AnimateTrigger(engine::GameObject& start, engine::GameObject& end,
                                      const std::string& currency, engine::Color color) {
    engine::GameObject& self = gameObject();
    LeaveLane();
    givenUp_ = false;
    age_ = 0;
    color_ = color;
    if (text) text->text = currency;
    const LaneSet& set = lanes->Current();
    engine::Vec3 offset{0, 0, 0};
    if (!set.offsets.empty())
        offset = set.offsets[TakeLane(set.offsets.size(), scene().Clock().time)];
    if (text) text->maxWidth = set.maxWidth;
    const engine::Vec3 from = start.Position(), to = end.Position();
    self.SetPosition({from.x + offset.x, from.y + offset.y, from.z});
    if (text) text->color = color;
    Misc::Extension::Show(self);

    // Every lane moves by the same offset, so texts in flight side by side never meet.
    auto& tweens = scene().Tweens();
    tweens.Move(self, {to.x + offset.x, to.y + offset.y, to.z}, kFlight)->OnComplete([&self] {
        if (auto* pools = Managers_Controllers::PoolManager::Instance()) pools->ObjectEnqueue(self);
    });
    // The zero-length tween puts the scale at the start's as the pop begins, whatever scale the
    // pooled text came back with; the swell then starts from there in the same step.
    engine::GameObject* startPoint = &start;
    tweens.Scale(self, start.localScale, 0.0f);
    tweens.Scale(self, {1.5f, 1.5f, 1.5f}, 0.35f)->OnComplete([&self, &tweens, startPoint] {
        tweens.Scale(self, startPoint->localScale, 0.3f);
    });
}

void MoneyAnimateView::Update() {
    if (!text) return;
    age_ += scene().Clock().deltaTime;
    if (givenUp_) {
        text->color.a = 0;
        return;
    }
    const float fade = fadeFrom < kFlight
                           ? std::clamp((age_ - fadeFrom) / (kFlight - fadeFrom), 0.0f, 1.0f)
                           : 0.0f;
    text->color.a = color_.a * (1 - fade);
}

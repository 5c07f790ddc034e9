/*
 * Keeps, for each thread, the list of layers in the order they were shown and the time of the last
 * input. ModalLayer adds and removes itself, Top and OpenCount skip entries that are not active at
 * the moment, and IsFree combines both pieces of state.
 */
#include "platform/ui/ScreenOwner.hpp"

#include <algorithm>
#include <limits>

#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"

namespace engine {
namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();

struct Owner {
    std::vector<ModalLayer*> shown;  // in the order they were shown
    double lastInput = kNever;
};
Owner& State() {
    // Layers must be opened and closed on the same thread, or the removal misses the entry.
    thread_local Owner owner;
    return owner;
}
}  // namespace

void ScreenOwner::Opened(ModalLayer& layer) {
    auto& shown = State().shown;
    // A layer shown again moves to the top instead of being listed twice.
    std::erase(shown, &layer);
    shown.push_back(&layer);
}

void ScreenOwner::Closed(ModalLayer& layer) { std::erase(State().shown, &layer); }

ModalLayer* ScreenOwner::Top() {
    auto& shown = State().shown;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
}

int ScreenOwner::OpenCount() {
    const auto& shown = State().shown;
    return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                          [](ModalLayer* l) { return l->IsActiveAndEnabled(); }));
}

std::vector<Button*> ScreenOwner::TopButtons() {
    std::vector<Button*> buttons;
    if (ModalLayer* top = Top())
        for (Button* button : top->gameObject().GetComponentsInChildren<Button>())
            if (button->interactable && button->IsActiveAndEnabled()) buttons.push_back(button);
    return buttons;
}

void ScreenOwner::NoteInput(double gameTime) { State().lastInput = gameTime; }

double ScreenOwner::LastInput() { return State().lastInput; }

// After input at 10 with 3 quiet seconds, 12 is busy and 13 is free; 4 is free too, as the clock
// restarted.
bool ScreenOwner::IsFree(double now, double quietSeconds) {
    if (Top()) return false;
    const double last = State().lastInput;
    // A clock that went back (a new scene) does not keep the screen busy.
    return last == kNever || now < last || now - last >= quietSeconds;
}

void ScreenOwner::ForgetInput() { State().lastInput = kNever; }

}  // namespace engine

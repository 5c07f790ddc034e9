#pragma once

#include <functional>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

/// A pressable widget. Press handlers run in the order they were added, only while the
/// button is interactable and its object active.
class Button : public ComponentBase<Button> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Button;
    bool interactable = true;
    Image* targetGraphic = nullptr;  // dimmed while not interactable
    /// Whether the renderer dims it while not interactable (false: its look already says so).
    bool dimWhenLocked = true;
    std::vector<std::function<void()>> onClick;
    /// Runs when the button is pressed while it is not interactable, to say why it cannot act;
    /// a button that has one takes presses in its locked look too.
    std::function<void()> onRefused;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    /// A press (click, touch or key); returns whether it was taken (a refused press is not).
    bool Press();
    void RemapReferences(const CloneMap& map) override { RemapRef(targetGraphic, map); }
};

}  // namespace engine

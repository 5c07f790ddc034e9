#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

/// The services kit's privacy view, as an in-game panel: the player's analytics collection
/// switch. The game decides where the choice is kept (`isCollecting` / `setCollecting`).
class PrivacyView : public ComponentBase<PrivacyView> {
public:
    std::function<bool()> isCollecting;
    std::function<void(bool)> setCollecting;
    GameObject* onIcon = nullptr;   // shown while collection is on
    GameObject* offIcon = nullptr;  // shown while it is off
    Text* stateText = nullptr;
    std::string onText = "Collection is on";
    std::string offText = "Collection is off";

    void OnEnable() override { Refresh(); }
    /// Flips the choice and shows the new state.
    void Toggle();
    /// Shows the stored choice.
    void Refresh();

    void RemapReferences(const CloneMap& map) override {
        RemapRef(onIcon, map);
        RemapRef(offIcon, map);
        RemapRef(stateText, map);
    }
};

}  // namespace engine

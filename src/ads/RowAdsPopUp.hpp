#pragma once

#include <string>

#include "ads/AdsType.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

/// The row unlock offer: the next slot count for an ad or a ticket. Shown by the slot-count
/// buttons; its close control dismisses it without choosing.
class RowAdsPopUp : public engine::ComponentBase<RowAdsPopUp> {
public:
    AdsType adsType = AdsType::Row;
    engine::Text* title = nullptr;
    engine::Button* ticketButton = nullptr;
    std::string titleFormat = "UNLOCK {} SLOTS";  // {}: the slot count on offer

    void OnEnable() override;

    void AdsClick();
    void SkipIt();
    /// Closes without choosing (close control, Escape).
    void Close();
    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(title, map);
        engine::RemapRef(ticketButton, map);
    }
};

#pragma once

#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

/// Shows how many skip tickets the player holds, kept up to date by the `ticket` notification
/// while the view is active.
class TicketView : public engine::ComponentBase<TicketView> {
public:
    engine::Text* ticketText = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void TextLoad();
    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(ticketText, map);
    }

private:
    int subscription_ = 0;
};

#pragma once

#include <string>

#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

/// One row of the leaderboard: a player's name and amount.
class PlayerBoardView : public engine::ComponentBase<PlayerBoardView> {
public:
    engine::Text* name = nullptr;
    engine::Text* currency = nullptr;
    /// Shown only on the row that holds the player, so that row stands out; may be absent.
    engine::GameObject* playerMark = nullptr;

    void SetData(const std::string& getName, const std::string& getCurrencyText);
    void MarkAsPlayer(bool isPlayer);

    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(name, map);
        engine::RemapRef(currency, map);
        engine::RemapRef(playerMark, map);
    }
};

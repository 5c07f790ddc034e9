#pragma once

#include <string>

#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

class LeaderBoardView;

/// Announces a new rank once per installation: the wallet asks after every payment.
class RankPopUpController : public engine::ComponentBase<RankPopUpController> {
public:
    LeaderBoardView* leaderBoardView = nullptr;  // whose rank data is read
    engine::Text* rankText = nullptr;
    engine::GameObject* rankPopUp = nullptr;

    /// Opens the popup when the balance has reached a rank above the first whose popup has not
    /// been shown yet; the shown flag is saved at once, so a quit right after cannot lose it.
    void RankControl();
    /// Shows the popup with `rankName`, without touching any flag (staging and RankControl);
    /// while another popup, screen or ad is shown it waits until that one has closed.
    void Show(const std::string& rankName);
    void Update() override;

    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(rankText, map);
        engine::RemapRef(rankPopUp, map);
    }

private:
    std::string pending_;  // a rank waiting for the screen to be free
};

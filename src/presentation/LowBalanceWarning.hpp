#pragma once

#include <functional>
#include <string>

#include "platform/ui/Text.hpp"

/// The low-balance warning's words and place: it takes the place of the balance's label while
/// it is shown (the wallet switches it), and suggests a lower bet only when there is one to
/// choose; otherwise it says where coins come from.
class LowBalanceWarning : public engine::ComponentBase<LowBalanceWarning> {
public:
    engine::Text* text = nullptr;
    engine::GameObject* label = nullptr;  // the balance's label, hidden while the warning shows
    std::string withLowerBet = "Low balance! Lower your bet";
    std::string withoutLowerBet = "Low balance! Tap + for coins";
    /// Whether a press of the halve button would lower the bet now.
    std::function<bool()> lowerBetExists = nullptr;

    /// The words for now.
    std::string Wording() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

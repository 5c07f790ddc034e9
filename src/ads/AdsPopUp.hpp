#pragma once

#include <string>
#include <vector>

#include "ads/AdsType.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// One boost the popup can offer: scene data.
struct PopUp {
    AdsType type = AdsType::NoRiskZone;
    const engine::Sprite* icon = nullptr;
    std::string title;
    std::string desc;
};

/// The boost offer: take one boost by watching an ad or spending a ticket. Opened by the boost
/// buttons or by the automatic offer timer, and it remembers which, because closing an
/// automatic offer re-arms the timer.
class AdsPopUp : public engine::ComponentBase<AdsPopUp> {
public:
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<PopUp> PopUps;
    AdsType openType = AdsType::NoRiskZone;
    bool isAuto = false;
    engine::Button* watchButton = nullptr;   // ClickAds
    engine::Button* ticketButton = nullptr;  // SkipIt
    /// Shown in place of the description when the boost cannot be granted now (no trap can turn
    /// golden); the watch and ticket buttons are off then.
    std::string unavailableDesc;

    /// Fills and shows the popup for a boost; a kind without an entry leaves it hidden.
    void PopUpOpen(AdsType type, bool automatic);
    void AutoChangedTrue() { isAuto = true; }
    void ClickAds();
    void SkipIt();
    void PopUpClose();
    /// Hides without the close handling (an ad is on its way, or a ticket was spent).
    void Hide();
    bool IsShown() const;

    /// The trigger an entry of this kind fires ("NoRisk", "GoldenBall", "Multiple", "JackPot").
    static std::string TriggerFor(AdsType type);

    void RemapReferences(const engine::CloneMap& map) override;
};

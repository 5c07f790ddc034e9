#include "ads/BoostCountdownView.hpp"

#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"

// Placeholder bodies: the countdowns themselves come with the boosts.
bool BoostCountdownView::GetActive() const { return !button || button->interactable; }
void BoostCountdownView::Active() {
    if (button) button->interactable = false;
}
void BoostCountdownView::ButtonActive() {
    if (button) button->interactable = true;
}
void JackPotView::EndOfBoost() {}
void NoRiskZoneView::EndOfBoost() {}
void MultiplyGatesView::EndOfBoost() {}

/*
 * Shows and flips the analytics choice through the game's two callbacks. After a flip, Refresh
 * reads the choice back, so the panel shows what was really stored.
 */
#include "platform/kit/PrivacyView.hpp"

#include "platform/Log.hpp"

namespace engine {

void PrivacyView::Toggle() {
    // Without isCollecting the choice counts as off.
    const bool on = !(isCollecting && isCollecting());
    if (setCollecting) setCollecting(on);
    Log::Info(on ? "Privacy: analytics collection on" : "Privacy: analytics collection off");
    Refresh();
}

void PrivacyView::Refresh() {
    const bool on = isCollecting && isCollecting();
    if (onIcon) onIcon->SetActive(on);
    if (offIcon) offIcon->SetActive(!on);
    if (stateText) stateText->text = on ? onText : offText;
}

}  // namespace engine

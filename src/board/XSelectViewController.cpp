#include "board/XSelectViewController.hpp"

#include <algorithm>

#include "board/GameManager.hpp"
#include "foundation/Constants.hpp"
#include "foundation/Extension.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/physics/SlotCounts.hpp"

void XSelectViewController::Start() {
    for (int i = 0; i < static_cast<int>(xButtons.size()); ++i)
        if (xButtons[i]) xButtons[i]->AddListener([this, i] { SelectedX(i); });
    SelectedX(0);
}

void XSelectViewController::SetLook(int index, const engine::Sprite* sprite) {
    engine::Button* b = xButtons[index];
    if (b && b->targetGraphic) b->targetGraphic->sprite = sprite;
}

int XSelectViewController::UnlockLevel() {
    return std::clamp(Misc::Constants::GetUnlockRowId(), 1, engine::SlotCounts::kCount);
}

void XSelectViewController::SelectedX(int selectId) {
    const int unlocked = UnlockLevel();
    for (engine::Button* b : xButtons)
        if (b) b->dimWhenLocked = true;
    for (int a = 0; a < static_cast<int>(xButtons.size()); ++a) {
        if (!xButtons[a]) continue;
        if (a == selectId) {
            if (selectId < unlocked) {
                if (selectId != saveID)
                    if (auto* gm = GameManager::Instance()) gm->SelectX(selectId);
                saveID = selectId;
                SetLook(a, selectButton);
                xButtons[a]->interactable = true;
            } else if (rowAdsPupUp) {
                Misc::Extension::Show(*rowAdsPupUp);  // the next count to unlock: offer it
            }
        } else if (a > unlocked) {
            SetLook(a, lockButton);
            xButtons[a]->interactable = false;
        } else {
            SetLook(a, a == unlocked ? lockButton : defaultButton);
            xButtons[a]->interactable = true;
        }
    }
}

void XSelectViewController::RowAdsFinish() {
    // From the clamped level, so a stored level out of range still unlocks the next count.
    const int level = UnlockLevel();
    if (level < engine::SlotCounts::kCount) {
        auto& store = engine::SettingsStore::Shared();
        store.SetInt(Misc::Constants::RowUnlockID, level + 1);
        store.Save();  // an unlock the player paid for survives a quit before the next save
    }
    SelectedX(saveID);
}

void XSelectViewController::BallControlTrigger(bool isZero) {
    if (isZero) {
        SelectedX(saveID);
        return;
    }
    for (engine::Button* b : xButtons)
        if (b) b->interactable = false;
    // The chosen count stays plainly chosen: its own busy look instead of the dimmed one.
    if (busyButton && saveID >= 0 && saveID < static_cast<int>(xButtons.size()) &&
        xButtons[saveID]) {
        SetLook(saveID, busyButton);
        xButtons[saveID]->dimWhenLocked = false;
    }
}

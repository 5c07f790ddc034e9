#include "board/XSelectViewController.hpp"

#include <algorithm>
#include <utility>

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
    // While balls fall the count never changes, whoever asks: only the looks are refreshed.
    if (ballsInPlay_ && selectId != saveID) return;
    const int unlocked = UnlockLevel();
    for (engine::Button* b : xButtons)
        if (b) b->dimWhenLocked = true;
    for (int a = 0; a < static_cast<int>(xButtons.size()); ++a) {
        if (!xButtons[a]) continue;
        // The chosen count shows as chosen even when it is above the unlock level (a staged
        // board): refreshing the looks never opens the unlock offer, only a press does.
        if (a == selectId && (selectId < unlocked || selectId == saveID)) {
            if (selectId != saveID)
                if (auto* gm = GameManager::Instance()) gm->SelectX(selectId);
            saveID = selectId;
            SetLook(a, selectButton);
            xButtons[a]->interactable = true;
        } else if (a == selectId) {
            if (rowAdsPupUp) Misc::Extension::Show(*rowAdsPupUp);  // the next count to unlock
        } else if (a > unlocked) {
            SetLook(a, lockButton);
            xButtons[a]->interactable = false;
        } else {
            SetLook(a, a == unlocked ? lockButton : defaultButton);
            xButtons[a]->interactable = true;
        }
    }
    if (ballsInPlay_) LockForBalls();
}

void XSelectViewController::RowAdsFinish() {
    // From the clamped level, so a stored level out of range still unlocks the next count.
    const int level = UnlockLevel();
    if (level >= engine::SlotCounts::kCount) {
        SelectedX(saveID);
        return;
    }
    auto& store = engine::SettingsStore::Shared();
    store.SetInt(Misc::Constants::RowUnlockID, level + 1);
    store.Save();  // an unlock the player paid for survives a quit before the next save
    if (onUnlocked) onUnlocked(engine::SlotCounts::AtIndex(level));
    // The player paid for this count: the board goes to it, never under a falling ball.
    if (ballsInPlay_) {
        switchWhenLanded_ = level;
        SelectedX(saveID);
    } else {
        SelectedX(level);
    }
}

void XSelectViewController::BallControlTrigger(bool isZero) {
    ballsInPlay_ = !isZero;
    if (isZero) {
        SelectedX(switchWhenLanded_ >= 0 ? std::exchange(switchWhenLanded_, -1) : saveID);
        return;
    }
    LockForBalls();
}

void XSelectViewController::LockForBalls() {
    for (engine::Button* b : xButtons)
        if (b) b->interactable = false;
    // The chosen count stays plainly chosen: its own busy look instead of the dimmed one.
    if (busyButton && saveID >= 0 && saveID < static_cast<int>(xButtons.size()) &&
        xButtons[saveID]) {
        SetLook(saveID, busyButton);
        xButtons[saveID]->dimWhenLocked = false;
    }
}

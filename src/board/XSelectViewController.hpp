#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

class RowAdsPopUp;

/// The seven slot-count buttons (9 to 15 slots): selected, open and locked looks; the next
/// count to unlock looks locked but opens the unlock offer.
class XSelectViewController : public engine::ComponentBase<XSelectViewController> {
public:
    std::vector<engine::Button*> xButtons;  // index i selects i + 9 slots
    const engine::Sprite* selectButton = nullptr;
    const engine::Sprite* defaultButton = nullptr;
    const engine::Sprite* lockButton = nullptr;
    /// The selected button while balls fall: still the selected colour, marked as busy (null:
    /// the usual dimmed look).
    const engine::Sprite* busyButton = nullptr;
    engine::GameObject* rowAdsPupUp = nullptr;  // the row unlock offer popup
    int32_t saveID = 0;
    /// Hears every unlock with the slot count it opened (the line that says so).
    std::function<void(int slots)> onUnlocked;

    void Start() override;
    /// A press on button `selectId`, or with `saveID` a refresh of the looks (which never opens
    /// the unlock offer). While balls are in play every button stays unusable and the board
    /// keeps its count.
    void SelectedX(int selectId);
    /// The next slot count is unlocked (stored and saved at once); nothing past 15 slots. The
    /// board switches to the count just bought at once, or when the balls in play have landed.
    void RowAdsFinish();
    /// From the input lock: false when the first ball comes into play, true when the last went.
    void BallControlTrigger(bool isZero);
    bool BallsInPlay() const { return ballsInPlay_; }
    /// The stored unlock level, kept to 1..7: a stored value outside it (an old or edited
    /// save) opens at least 9 slots and at most all seven counts.
    static int UnlockLevel();

private:
    void SetLook(int index, const engine::Sprite* sprite);
    void LockForBalls();
    bool ballsInPlay_ = false;
    int switchWhenLanded_ = -1;  // an unlocked count to switch to once the balls have landed
};

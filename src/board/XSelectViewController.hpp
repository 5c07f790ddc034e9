#pragma once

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
    engine::GameObject* rowAdsPupUp = nullptr;  // the row unlock offer popup
    int32_t saveID = 0;

    void Start() override;
    void SelectedX(int selectId);
    void RowAdsFinish();
    void BallControlTrigger(bool isZero);

private:
    void SetLook(int index, const engine::Sprite* sprite);
};

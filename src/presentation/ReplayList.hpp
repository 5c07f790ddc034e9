#pragma once

#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

class InstantReplay;
class XButtonController;

/// The last big wins in the stats panel, newest first, each a button that replays it. A win
/// on another board than the one shown is listed, not playable, and says its slot count.
class ReplayList : public engine::ComponentBase<ReplayList> {
public:
    InstantReplay* replay = nullptr;
    XButtonController* row = nullptr;
    engine::GameObject* panel = nullptr;  // shown with the stats panel
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> labels;
    std::string rowFormat = "{title}  {multiplier}";
    std::string otherBoardFormat = "{multiplier}  on {slots}";

    void LateUpdate() override;

private:
    long shownSerial_ = -1;
    std::size_t shownCount_ = 0;
    int shownBoard_ = -1;
};

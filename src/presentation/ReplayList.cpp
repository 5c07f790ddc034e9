/*
 * Mirrors the replay's kept wins onto a fixed set of buttons. LateUpdate compares the newest
 * serial, the win count and the board with what was last drawn, and refills the rows only on a
 * difference.
 */
#include "presentation/ReplayList.hpp"

#include "core/XButton.hpp"
#include "core/XButtonController.hpp"
#include "presentation/InstantReplay.hpp"

namespace {

// The search resumes after the inserted value, so a value that contains the key cannot loop
// forever.
std::string Fill(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

}  // namespace

void ReplayList::LateUpdate() {
    // While the panel is hidden the remembered state stays as it was, so changes made meanwhile
    // are drawn when it opens.
    if (!replay || (panel && !panel->ActiveInHierarchy())) return;
    const auto& wins = replay->Wins();
    const long serial = wins.empty() ? 0 : wins.front().serial;
    const int board = row ? row->boxCount : 0;
    // Redrawn only when a win was kept or the board changed (whether a win plays depends on it).
    if (serial == shownSerial_ && wins.size() == shownCount_ && board == shownBoard_) return;
    shownSerial_ = serial;
    shownCount_ = wins.size();
    shownBoard_ = board;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const bool kept = i < wins.size();
        buttons[i]->gameObject().SetActive(kept);
        if (!kept) continue;
        const bool playable = replay->CanPlay(i);
        buttons[i]->interactable = playable;
        // A button without a label is still shown and enabled correctly.
        if (i >= labels.size() || !labels[i]) continue;
        std::string text = playable ? rowFormat : otherBoardFormat;
        text = Fill(text, "{title}", wins[i].title);
        text = Fill(text, "{multiplier}", MultiplierLabel(wins[i].multiplier));
        labels[i]->text = Fill(text, "{slots}", std::to_string(wins[i].slotCount) + " slots");
    }
}

#include "economy/RankPopUpController.hpp"

#include "core/BigInt.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ui/ScreenOwner.hpp"

#include <utility>

void RankPopUpController::RankControl() {
    const MoneyManager* wallet = MoneyManager::Instance();
    if (!leaderBoardView || !wallet) return;
    const auto& ranks = leaderBoardView->data.ranks;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        BigInt threshold;
        BigInt::TryParse(ranks[k].addValue, threshold);
        if (threshold <= wallet->money) continue;  // every payment asks: no wait for its save
        // The first rank is where every player starts: nothing to announce.
        if (k == 0 || !Misc::Constants::GetRankPopOp(ranks[k].rankName)) return;
        Show(ranks[k].rankName);
        Misc::Constants::SetRankPopOp(ranks[k].rankName);
        engine::SettingsStore::Shared().Save();
        return;
    }
}

void RankPopUpController::Update() {
    // Announced when the screen is free: never over a popup, a screen or an ad.
    if (pending_.empty() || engine::ScreenOwner::Top()) return;
    Show(std::exchange(pending_, std::string()));
}

void RankPopUpController::Show(const std::string& rankName) {
    if (engine::ScreenOwner::Top() && !(rankPopUp && rankPopUp->ActiveInHierarchy())) {
        pending_ = rankName;
        return;
    }
    if (rankPopUp) rankPopUp->SetActive(true);
    if (rankText) rankText->text = rankName;
    engine::Log::Info("Rank up: " + rankName);
}

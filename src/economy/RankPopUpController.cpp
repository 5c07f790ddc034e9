#include "economy/RankPopUpController.hpp"

#include "core/BigInt.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"

void RankPopUpController::RankControl() {
    const MoneyManager* wallet = MoneyManager::Instance();
    if (!leaderBoardView || !wallet) return;
    const auto& ranks = leaderBoardView->data.ranks;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        BigInt threshold;
        BigInt::TryParse(ranks[k].addValue, threshold);
        if (threshold <= wallet->GetMoney()) continue;
        // The first rank is where every player starts: nothing to announce.
        if (k == 0 || !Misc::Constants::GetRankPopOp(ranks[k].rankName)) return;
        Show(ranks[k].rankName);
        Misc::Constants::SetRankPopOp(ranks[k].rankName);
        engine::SettingsStore::Shared().Save();
        return;
    }
}

void RankPopUpController::Show(const std::string& rankName) {
    if (rankPopUp) rankPopUp->SetActive(true);
    if (rankText) rankText->text = rankName;
    engine::Log::Info("Rank up: " + rankName);
}

#pragma once

#include <array>
#include <string>
#include <vector>

#include "economy/LeaderBoardData.hpp"
#include "economy/PlayerBoardView.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

/// The leaderboard screen: the player among the ten generated players of the rank the balance
/// is in. Rebuilt from the balance every time the screen is shown.
class LeaderBoardView : public engine::ComponentBase<LeaderBoardView> {
public:
    using Names = std::array<std::string, 10>;

    // The generated players of ranks 0 to 4, used in this order and never sorted.
    static const Names NameList1, NameList2, NameList3, NameList4, NameList5;
    static const Names Array1, Array2, Array3, Array4, Array5;

    engine::Text* playerRankText = nullptr;
    engine::Text* playerNameText = nullptr;
    engine::Text* playerCurrencyText = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    std::vector<PlayerBoardView*> boards;  // rows in place order, element 0 shows place 1
    LeaderBoardData data;

    void OnEnable() override;
    void OnDisable() override;

    void LoadBoard();
    void RankCalculate(const LeaderBoardRankData& boardRankData, int id);
    void PlayerRankValueCalculate(const Names& nameList, const Names& currencyList);

    void RemapReferences(const engine::CloneMap& map) override;
};

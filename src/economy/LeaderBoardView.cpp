/*
 * Fills the leaderboard screen from the player's balance each time the component is enabled. The
 * balance picks a rank by its threshold, the rank's index picks a paired list of names and
 * amounts, and the player is slotted into that list by amount. The balance is read again at each
 * stage instead of being passed along. Text and row pointers may be null and are then skipped.
 */
#include "economy/LeaderBoardView.hpp"

#include "core/BigInt.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Log.hpp"

// NameList1 pairs with Array1 and so on: entry i of both makes one generated player, so reordering
// one list alone hands players other amounts.
const LeaderBoardView::Names LeaderBoardView::NameList1{
    "Oliver", "Charlotte", "Liam", "Amelia", "Benjamin", "Sophia", "Noah", "Emma", "Lucas", "Ava"};
const LeaderBoardView::Names LeaderBoardView::NameList2{
    "Ethan", "Mia", "Alexander", "Isabella", "James", "Harper", "Daniel", "Ella", "Henry", "Grace"};
const LeaderBoardView::Names LeaderBoardView::NameList3{"William", "Olivia", "Michael", "Emily",
                                                        "David",   "Lily",   "Joseph",  "Madison",
                                                        "Thomas",  "Abigail"};
const LeaderBoardView::Names LeaderBoardView::NameList4{
    "Matthew", "Sofia", "Joshua", "Chloe", "Andrew", "Ella", "Ryan", "Victoria", "Nathan", "Zoe"};
const LeaderBoardView::Names LeaderBoardView::NameList5{"Samuel",    "Layla",  "John",    "Hannah",
                                                        "Sebastian", "Megan",  "Anthony", "Maya",
                                                        "Isaac",     "Natalie"};
// Kept as decimal text and parsed on use: the 21-digit amounts of Array5 do not fit in 64 bits.
const LeaderBoardView::Names LeaderBoardView::Array1{"998700", "996700", "981400", "979100",
                                                     "973600", "97100",  "967500", "966800",
                                                     "961000", "900000"};
const LeaderBoardView::Names LeaderBoardView::Array2{"9998000", "9898000", "9795000", "9651000",
                                                     "964000",  "961000",  "959000",  "9510000",
                                                     "940000",  "937000"};
const LeaderBoardView::Names LeaderBoardView::Array3{
    "998999900000", "996999900000", "981999900000", "969999900000", "939999900000",
    "932998900000", "931998400000", "930997800000", "927997100000", "926996300000"};
const LeaderBoardView::Names LeaderBoardView::Array4{
    "989999900000000", "984999900000000", "981999700000000", "978999400000000", "970999000000000",
    "966998500000000", "956997900000000", "947997200000000", "942996400000000", "941995500000000"};
const LeaderBoardView::Names LeaderBoardView::Array5{
    "971999999999000000000", "970999999999000000000", "952999999998000000000",
    "951999999996500000000", "947999999994500000000", "945999999992000000000",
    "941999999989000000000", "940999999985500000000", "920999999981500000000",
    "910999999977000000000"};

namespace {

/// An amount as the lists and the rank data hold it; text that does not parse counts as 0.
BigInt Amount(const std::string& text) {
    BigInt value;
    BigInt::TryParse(text, value);
    return value;
}

// GetMoney waits for saves in flight, so the board ranks a stored balance; without a wallet it
// ranks 0.
BigInt Balance() {
    const MoneyManager* wallet = MoneyManager::Instance();
    return wallet ? wallet->GetMoney() : BigInt();
}

std::string FormattedBalance() {
    const MoneyManager* wallet = MoneyManager::Instance();
    return wallet ? wallet->GetFormattedMoney() : MoneyManager::FormatMoney(BigInt());
}

void Show(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void LeaderBoardView::OnEnable() { LoadBoard(); }

void LeaderBoardView::OnDisable() { engine::Log::Info("Leaderboard closed"); }

// Thresholds ascend, so the first one above the balance wins. The comparison is strict: with
// thresholds 1000 and 5000, a balance of exactly 1000 opens the second rank. With no ranks, the
// screen keeps its old texts.
void LeaderBoardView::LoadBoard() {
    const BigInt balance = Balance();
    for (std::size_t k = 0; k < data.ranks.size(); ++k) {
        // A balance at or above every threshold shows the last rank.
        if (Amount(data.ranks[k].addValue) > balance || k + 1 == data.ranks.size()) {
            RankCalculate(data.ranks[k], static_cast<int>(k));
            // Logged after RankCalculate, which has just written the place this line reads back.
            engine::Log::Info("Leaderboard opened: " + data.ranks[k].rankName + ", place " +
                              (playerRankText ? playerRankText->text : std::string("?")));
            return;
        }
    }
}

void LeaderBoardView::RankCalculate(const LeaderBoardRankData& boardRankData, int id) {
    Show(title, boardRankData.rankName);
    Show(desc, boardRankData.rankDesc);
    // Both tables are indexed by rank and need kMaxRanks entries each, or the check below lets an
    // index run past them.
    static const Names* const names[] = {&NameList1, &NameList2, &NameList3, &NameList4,
                                         &NameList5};
    static const Names* const amounts[] = {&Array1, &Array2, &Array3, &Array4, &Array5};
    if (id < 0 || id >= LeaderBoardData::kMaxRanks) return;  // no players of its own: the rows stay
    PlayerRankValueCalculate(*names[id], *amounts[id]);
}

// The player takes the row of the first listed amount strictly below the balance. With Array1 and
// 980000, the scan passes 981400 and stops at 979100, index 3: the player shows as "4.", Amelia
// moves to the fifth row and Ava drops off.
void LeaderBoardView::PlayerRankValueCalculate(const Names& nameList, const Names& currencyList) {
    const BigInt balance = Balance();
    const std::string money = FormattedBalance();
    const std::string player = Misc::Constants::GetPlayerID();
    // The list's size means no amount was below the balance; no row index equals it, so no row is
    // then marked.
    std::size_t place = nameList.size();
    for (std::size_t i = 0; i < currencyList.size(); ++i)
        if (Amount(currencyList[i]) < balance) {
            place = i;
            break;
        }
    // Marking runs for every row filled, not just the player's, so a mark left from an earlier
    // showing is cleared.
    auto row = [&](std::size_t r, const std::string& name, const std::string& amount) {
        if (r >= boards.size() || !boards[r]) return;
        boards[r]->SetData(name, amount);
        boards[r]->MarkAsPlayer(r == place);
    };
    for (std::size_t r = 0; r < nameList.size(); ++r) {
        if (r < place)
            row(r, nameList[r], MoneyManager::FormatMoney(Amount(currencyList[r])));
        else if (r == place)
            row(r, player, money);
        else  // the players below move down one row; the last one drops off the board
            row(r, nameList[r - 1], MoneyManager::FormatMoney(Amount(currencyList[r - 1])));
    }
    std::string shownPlace;
    if (place < nameList.size()) {
        shownPlace = std::to_string(place + 1);
    } else {
        // Not above any listed player: a far-off place, the further the balance is from the top.
        const BigInt gap = (Amount(currencyList[0]) - balance).Abs();
        // For 90000 against Array1 the gap is 998700 - 90000 = 908700, shown as "99999".
        shownPlace = gap > 99999 ? "99999" : gap < 15 ? "12" : gap.ToString();
    }
    Show(playerRankText, shownPlace + ".");
    Show(playerNameText, player);
    Show(playerCurrencyText, money);
}

// Each pointer to another object needs its line here, or a cloned board would keep the one it was
// copied with.
void LeaderBoardView::RemapReferences(const engine::CloneMap& map) {
    engine::RemapRef(playerRankText, map);
    engine::RemapRef(playerNameText, map);
    engine::RemapRef(playerCurrencyText, map);
    engine::RemapRef(title, map);
    engine::RemapRef(desc, map);
    // Taken by reference so that the stored element changes, not a copy of it.
    for (auto*& board : boards) engine::RemapRef(board, map);
}

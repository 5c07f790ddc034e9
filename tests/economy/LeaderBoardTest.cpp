#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "economy/LeaderBoardView.hpp"
#include "economy/RankPopUpController.hpp"
#include "foundation/Constants.hpp"
#include "support/LogCapture.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

namespace {

/// A wallet and a leaderboard screen with ten rows, over three ranks whose first threshold is
/// 1,000,000; and the rank-up popup the wallet asks after every payment.
struct Board : ::testing::Test {
    MiniGame game;
    engine::GameObject& screen = game.scene.CreateObject("LeaderBoard");
    engine::GameObject& popUp = game.scene.CreateObject("RankUp");
    LeaderBoardView* view = nullptr;
    RankPopUpController* rankUp = nullptr;

    engine::Text& NewText(const std::string& name, engine::GameObject* parent) {
        return game.scene.CreateObject(name, parent).AddComponent<engine::Text>();
    }

    void SetUp() override {
        screen.SetActive(false);
        view = &screen.AddComponent<LeaderBoardView>();
        for (int r = 0; r < 10; ++r) {
            auto& row = game.scene.CreateObject("Row" + std::to_string(r), &screen);
            auto& board = row.AddComponent<PlayerBoardView>();
            board.name = &NewText("Name", &row);
            board.currency = &NewText("Amount", &row);
            board.playerMark = &game.scene.CreateObject("Mark", &row);
            view->boards.push_back(&board);
        }
        view->playerRankText = &NewText("Place", &screen);
        view->playerNameText = &NewText("PlayerName", &screen);
        view->playerCurrencyText = &NewText("PlayerAmount", &screen);
        view->title = &NewText("Title", &screen);
        view->desc = &NewText("Desc", &screen);
        view->data.ranks = {{"Bronze", "first", "1000000"},
                            {"Silver", "second", "10000000"},
                            {"Gold", "third", "1000000000000"}};

        popUp.SetActive(false);
        rankUp = &game.scene.CreateObject("RankControl").AddComponent<RankPopUpController>();
        rankUp->leaderBoardView = view;
        rankUp->rankText = &NewText("RankName", &popUp);
        rankUp->rankPopUp = &popUp;
        game.wallet->rankPopUpController = rankUp;
    }

    void SetBalance(const std::string& amount) { game.wallet->money = BigInt::Parse(amount); }
    /// Shows the screen afresh, as the player opening it.
    void Open() {
        screen.SetActive(false);
        screen.SetActive(true);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto* board : view->boards) names.push_back(board->name->text);
        return names;
    }
    int MarkedRow() const {
        int marked = -1;
        for (int r = 0; r < 10; ++r)
            if (view->boards[r]->playerMark->ActiveSelf()) {
                EXPECT_EQ(marked, -1) << "two rows marked";
                marked = r;
            }
        return marked;
    }
};

}  // namespace

// The player climbs the first rank's list as it stands: it is never sorted, so "Sophia" with
// 97,100 sits below players with far more, and a balance equal to a player's stays under them.
TEST_F(Board, ThePlayerIsPlacedAboveTheFirstListedAmountBelowTheBalance) {
    struct Case {
        const char* balance;
        int row;  // -1: above no listed amount
        const char* place;
        std::vector<std::string> names;
    } cases[] = {
        {"999000",
         0,
         "1.",
         {"me", "Oliver", "Charlotte", "Liam", "Amelia", "Benjamin", "Sophia", "Noah", "Emma",
          "Lucas"}},
        {"998700",
         1,
         "2.",
         {"Oliver", "me", "Charlotte", "Liam", "Amelia", "Benjamin", "Sophia", "Noah", "Emma",
          "Lucas"}},
        {"981400",
         3,
         "4.",
         {"Oliver", "Charlotte", "Liam", "me", "Amelia", "Benjamin", "Sophia", "Noah", "Emma",
          "Lucas"}},
        {"500000",
         5,
         "6.",
         {"Oliver", "Charlotte", "Liam", "Amelia", "Benjamin", "me", "Sophia", "Noah", "Emma",
          "Lucas"}},
        {"50000",
         -1,
         "99999.",
         {"Oliver", "Charlotte", "Liam", "Amelia", "Benjamin", "Sophia", "Noah", "Emma", "Lucas",
          "Ava"}},
    };
    engine::SettingsStore::Shared().SetString("Player", "me");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        SetBalance(c.balance);
        Open();
        EXPECT_EQ(view->title->text, "Bronze");
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(MarkedRow(), c.row);
        EXPECT_EQ(view->playerRankText->text, c.place);
        EXPECT_EQ(view->playerCurrencyText->text, game.wallet->GetFormattedMoney());
        if (c.row >= 0) {
            EXPECT_EQ(view->boards[c.row]->currency->text, game.wallet->GetFormattedMoney());
        }
        // The row under the player shows the player who moved down, with that player's amount.
        const int below = c.row + 1;
        const std::size_t listed = std::find(LeaderBoardView::NameList1.begin(),
                                             LeaderBoardView::NameList1.end(), c.names[below]) -
                                   LeaderBoardView::NameList1.begin();
        EXPECT_EQ(view->boards[below]->currency->text,
                  MoneyManager::FormatMoney(BigInt::Parse(LeaderBoardView::Array1[listed])));
    }
}

// Below every listed amount the place is the distance to the top player, kept within 12..99999.
TEST_F(Board, APlaceBelowEveryListedPlayerIsTheDistanceToTheTopWithinItsBounds) {
    LeaderBoardView::Names names, amounts;
    names.fill("rival");
    amounts.fill("100");
    const struct {
        const char* balance;
        const char* place;
    } cases[] = {{"100", "12."}, {"86", "12."},        {"85", "15."},
                 {"50", "50."},  {"-99899", "99999."}, {"-500000", "99999."}};
    for (const auto& c : cases) {
        SetBalance(c.balance);
        view->PlayerRankValueCalculate(names, amounts);
        EXPECT_EQ(view->playerRankText->text, c.place) << c.balance;
        EXPECT_EQ(MarkedRow(), -1);
    }
}

TEST_F(Board, TheRankFollowsTheBalanceEachTimeTheScreenOpens) {
    SetBalance("999999");
    Open();
    EXPECT_EQ(view->title->text, "Bronze");
    EXPECT_EQ(view->desc->text, "first");
    SetBalance("1000000");  // reaching a threshold leaves the rank
    Open();
    EXPECT_EQ(view->title->text, "Silver");
    EXPECT_EQ(view->boards[0]->name->text, "Ethan");
    SetBalance("5000000000000000");  // above every threshold: the last rank
    Open();
    EXPECT_EQ(view->title->text, "Gold");
    EXPECT_EQ(MarkedRow(), 0);

    // A rank without players of its own shows its title over the rows shown before.
    view->RankCalculate({"Extra", "sixth", "1"}, 5);
    EXPECT_EQ(view->title->text, "Extra");
    EXPECT_EQ(view->boards[0]->name->text, view->playerNameText->text);
    // No ranks at all: the screen stays as it was.
    view->data.ranks.clear();
    Open();
    EXPECT_EQ(view->title->text, "Extra");
}

// The row and the name under the board show one name, and the same one after a restart.
TEST_F(Board, TheGeneratedNameIsTheSameInTheRowTheNameTextAndAfterARestart) {
    SetBalance("999000");
    Open();
    const std::string name = view->playerNameText->text;
    EXPECT_EQ(name.rfind("Player #", 0), 0u);
    EXPECT_EQ(view->boards[0]->name->text, name);
    game.data.ReopenStore();
    Open();
    EXPECT_EQ(view->boards[0]->name->text, name);
    EXPECT_EQ(view->playerNameText->text, name);
}

TEST_F(Board, ReachingARankAnnouncesItOnceForTheLifeOfTheInstallation) {
    game.wallet->AddMoney(BigInt(900000), 2, false);  // 910,000: still the first rank
    EXPECT_FALSE(popUp.ActiveSelf());
    game.wallet->AddMoney(BigInt(90000), 2, false);  // exactly 1,000,000
    ASSERT_TRUE(popUp.ActiveSelf());
    EXPECT_EQ(rankUp->rankText->text, "Silver");
    popUp.SetActive(false);
    game.wallet->AddMoney(BigInt(5), 2, false);
    EXPECT_FALSE(popUp.ActiveSelf());

    game.data.ReopenStore();  // a restart right away: the flag was saved with the popup
    game.wallet->SubtractMoney(BigInt(500000));
    game.wallet->AddMoney(BigInt(500000), 2, false);  // back into the second rank
    EXPECT_FALSE(popUp.ActiveSelf());

    game.wallet->AddMoney(BigInt::Parse("999999999999999"), 2, false);  // above every threshold
    EXPECT_FALSE(popUp.ActiveSelf());
    EXPECT_TRUE(Misc::Constants::GetRankPopOp("Gold"));  // never reached as the current rank
}

TEST_F(Board, AJumpOverARankAnnouncesTheRankReached) {
    game.wallet->AddMoney(BigInt(20000000), 8, false);
    ASSERT_TRUE(popUp.ActiveSelf());
    EXPECT_EQ(rankUp->rankText->text, "Gold");
    EXPECT_TRUE(Misc::Constants::GetRankPopOp("Silver"));
}

// Every rank name becomes a stored key and every threshold is compared as an amount: data that
// breaks either is left out with one line, and the good ranks keep their order.
TEST(LeaderBoardData, BadRanksAreLeftOutWithOneLineEach) {
    using nlohmann::json;
    auto rank = [](const json& name, const json& value) {
        return json{{"rankName", name}, {"rankDesc", "d"}, {"addValue", value}};
    };
    const struct {
        const char* what;
        json ranks;
        std::vector<std::string> kept;
    } cases[] = {
        {"good", json::array({rank("A", "10"), rank("B", "20")}), {"A", "B"}},
        {"not ascending",
         json::array({rank("A", "10"), rank("B", "10"), rank("C", "5"), rank("D", "11")}),
         {"A", "D"}},
        {"not decimal",
         json::array({rank("A", "1e6"), rank("B", " 10"), rank("C", "010"), rank("D", 100),
                      rank("E", "-5"), rank("F", "7")}),
         {"F"}},
        {"names",
         json::array({rank("A", "1"), rank("A", "2"), rank("", "3"), rank(7, "4"),
                      rank("Money", "5"), rank("sound", "6"), rank("analytics", "7"),
                      rank("Player", "8"), rank("money", "9")}),
         {"A", "money"}},
        {"six ranks",
         json::array({rank("A", "1"), rank("B", "2"), rank("C", "3"), rank("D", "4"),
                      rank("E", "5"), rank("F", "6")}),
         {"A", "B", "C", "D", "E"}},
        {"not records", json::array({"A", 3, rank("B", "2")}), {"B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        const LeaderBoardData data = LeaderBoardData::FromJson({{"ranks", c.ranks}});
        std::vector<std::string> kept;
        for (const auto& r : data.ranks) kept.push_back(r.rankName);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(log.entries.size(), c.ranks.size() - c.kept.size());
        for (const auto& entry : log.entries) EXPECT_EQ(entry.level, engine::LogLevel::Error);
    }

    testing_support::TempDataDir folder;
    testing_support::LogCapture log;
    EXPECT_TRUE(LeaderBoardData::Load(folder.path / "absent.json").ranks.empty());
    std::ofstream(folder.path / "broken.json") << "{\"ranks\": [";
    EXPECT_TRUE(LeaderBoardData::Load(folder.path / "broken.json").ranks.empty());
    EXPECT_TRUE(LeaderBoardData::FromJson({{"ranks", "A"}}).ranks.empty());
    EXPECT_EQ(log.entries.size(), 3u);
}

#pragma once

#include "board/GameManager.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/PoolManager.hpp"
#include "game/SceneLinks.hpp"
#include "support/MiniRow.hpp"

namespace testing_support {

/// The drop core of MiniRow with what a landing pays into: the board root holding the row, a
/// wallet with pooled payout texts, linked as the scene builder links them.
struct MiniGame : MiniRow {
    GameManager* gameManager = nullptr;
    MoneyManager* wallet = nullptr;
    Managers_Controllers::PoolManager* pools = nullptr;

    explicit MiniGame(bool start = true) : MiniRow(false) {
        auto& gm = scene.CreateObject("GameManager");
        gameManager = &gm.AddComponent<GameManager>();
        gameManager->xButtonController = row;

        // Payout texts.
        auto& textTemplate = scene.CreateObject("PayoutText", templates);
        auto& view = textTemplate.AddComponent<MoneyAnimateView>();
        view.text = &textTemplate.AddComponent<engine::Text>();
        auto& canvas = scene.CreateObject("Canvas");
        auto& startPoint = scene.CreateObject("PayoutStart", &canvas);
        startPoint.localPosition = {540, 1500, 0};
        auto& endPoint = scene.CreateObject("PayoutEnd", &canvas);
        endPoint.localPosition = {540, 1800, 0};
        auto& poolObject = scene.CreateObject("Pools");
        pools = &poolObject.AddComponent<Managers_Controllers::PoolManager>();
        pools->poolTransform = &scene.CreateObject("PoolIdle");
        pools->pools = {{&textTemplate, 4}};

        auto& walletObject = scene.CreateObject("Wallet");
        wallet = &walletObject.AddComponent<MoneyManager>();
        wallet->animate = view.text;
        wallet->start = &startPoint;
        wallet->end = &endPoint;

        game::PayIntoWallet(*row, *wallet);

        if (start) scene.RunFrames(1);
    }
};

}  // namespace testing_support

#pragma once

#include <string>
#include <vector>

#include "board/GameManager.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "support/TempDataDir.hpp"

namespace testing_support {

/// A small headless game scene without assets: a slot row of 15 slots with simple lists, a
/// spawner with a ball template, a wallet with pooled payout texts. Values per slot count n:
/// low values 0.5 in the middle rising to n at the edges, colours and pitches by index.
struct MiniGame {
    TempDataDir data;
    engine::Scene scene;
    GameManager* gameManager = nullptr;
    XButtonController* row = nullptr;
    Spawner* spawner = nullptr;
    MoneyManager* wallet = nullptr;
    Managers_Controllers::PoolManager* pools = nullptr;
    engine::GameObject* balls = nullptr;
    engine::GameObject* ballTemplate = nullptr;

    static std::vector<float> EdgeHeavy(int n, float edge, float centre) {
        std::vector<float> v(n);
        for (int i = 0; i < n; ++i) {
            const float d = std::abs(i - (n - 1) / 2.0f) / ((n - 1) / 2.0f);  // 0 centre .. 1 edge
            v[i] = d < 0.3f ? centre : d < 0.7f ? 1.0f : edge;
        }
        return v;
    }

    explicit MiniGame(bool start = true) {
        engine::RemoteTuning::Clear();
        auto& templates = scene.CreateObject("Templates");
        templates.SetActive(false);

        auto& gm = scene.CreateObject("GameManager");
        gameManager = &gm.AddComponent<GameManager>();

        auto& rowObject = scene.CreateObject("SlotRow");
        row = &rowObject.AddComponent<XButtonController>();
        for (int i = 0; i < 15; ++i) {
            auto& slotObject = scene.CreateObject("Slot" + std::to_string(i), &rowObject);
            auto& body = scene.CreateObject("Body", &slotObject);
            auto& slot = slotObject.AddComponent<XButton>();
            slot.renderer = &body.AddComponent<engine::SpriteRenderer>();
            slot.text = &body.AddComponent<engine::Text>();
            slot.animationTransform = &body;
            auto& collider = slotObject.AddComponent<engine::Collider2D>();
            collider.shape = engine::Collider2D::Shape::Polygon;
            collider.vertices = {{-0.2f, -0.1f}, {0.2f, -0.1f}, {0.2f, 0.1f}, {-0.2f, 0.1f}};
            row->xButtons.push_back(&slot);
        }
        XButtonController::Colors* colors[] = {&row->colors9,  &row->colors10, &row->colors11,
                                               &row->colors12, &row->colors13, &row->colors14,
                                               &row->colors15};
        XButtonController::Values* lows[] = {
            &row->lowValues9,  &row->lowValues10, &row->lowValues11, &row->lowValues12,
            &row->lowValues13, &row->lowValues14, &row->lowValues15};
        XButtonController::Values* mids[] = {
            &row->midValues9,  &row->midValues10, &row->midValues11, &row->midValues12,
            &row->midValues13, &row->midValues14, &row->midValues15};
        XButtonController::Values* highs[] = {
            &row->highValues9,  &row->highValues10, &row->highValues11, &row->highValues12,
            &row->highValues13, &row->highValues14, &row->highValues15};
        XButtonController::Values* pitches[] = {
            &row->pitchValues9,  &row->pitchValues10, &row->pitchValues11, &row->pitchValues12,
            &row->pitchValues13, &row->pitchValues14, &row->pitchValues15};
        for (int k = 0; k < 7; ++k) {
            const int n = 9 + k;
            for (int i = 0; i < n; ++i) {
                colors[k]->push_back({i / 20.0f, 0.5f, 1.0f - i / 20.0f, 1});
                pitches[k]->push_back(1.0f + i / 10.0f);
            }
            *lows[k] = EdgeHeavy(n, static_cast<float>(n), 0.5f);
            *mids[k] = EdgeHeavy(n, 3.0f * n, 0.3f);
            *highs[k] = EdgeHeavy(n, 10.0f * n, 0.2f);
        }
        gameManager->xButtonController = row;

        // Ball template and container.
        ballTemplate = &scene.CreateObject("Ball", &templates);
        auto& ballBody = scene.CreateObject("Sprite", ballTemplate);
        auto& glow = scene.CreateObject("Glow", ballTemplate);
        glow.SetActive(false);
        auto& ball = ballTemplate->AddComponent<Ball>();
        ball.spriteRenderer = &ballBody.AddComponent<engine::SpriteRenderer>();
        ball.goldenObject = &glow;
        ball.physicsBody = &ballTemplate->AddComponent<engine::Rigidbody2D>();
        auto& ballCollider = ballTemplate->AddComponent<engine::Collider2D>();
        ballCollider.radius = 0.1f;
        balls = &scene.CreateObject("Balls");

        auto& spawnerObject = scene.CreateObject("Spawner");
        spawnerObject.localPosition = {0, 3.5f, 0};
        spawner = &spawnerObject.AddComponent<Spawner>();
        spawner->spawnObj = ballTemplate;
        spawner->ballParent = balls;
        spawner->greenColor = {0, 1, 0, 1};
        spawner->yellowColor = {1, 1, 0, 1};
        spawner->redColor = {1, 0, 0, 1};
        spawner->goldColor = {1, 0.8f, 0, 1};
        spawner->defaultGameDifficulty = {2.0f, 30};

        // Payout texts.
        auto& textTemplate = scene.CreateObject("PayoutText", &templates);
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

        if (start) scene.RunFrames(1);
    }

    /// A table text from (x, multiplier) pairs.
    static std::string Table(const std::vector<BallSave>& saves) {
        SaveBallSpawnAndBox t;
        t.BallSaves = saves;
        return t.ToJson();
    }
};

}  // namespace testing_support

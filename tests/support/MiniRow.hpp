#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "support/TempDataDir.hpp"

namespace testing_support {

/// The drop core alone, headless and without assets: a slot row of 15 slots with simple lists,
/// a ball template asking the row what a slot pays, and a spawner dropping into a ball
/// container. No board root, wallet or sound: what a landing pays is heard on the slots'
/// `paid` notifications. Values per slot count n: low values 0.5 in the middle rising to n at
/// the edges, colours and pitches by index.
struct MiniRow {
    TempDataDir data;
    engine::Scene scene;
    XButtonController* row = nullptr;
    Spawner* spawner = nullptr;
    engine::GameObject* balls = nullptr;
    engine::GameObject* ballTemplate = nullptr;
    engine::GameObject* templates = nullptr;

    static std::vector<float> EdgeHeavy(int n, float edge, float centre) {
        std::vector<float> v(n);
        for (int i = 0; i < n; ++i) {
            const float d = std::abs(i - (n - 1) / 2.0f) / ((n - 1) / 2.0f);  // 0 centre .. 1 edge
            v[i] = d < 0.3f ? centre : d < 0.7f ? 1.0f : edge;
        }
        return v;
    }

    /// Builds the scene; `start` runs its first frame (every component's start-up).
    explicit MiniRow(bool start = true) {
        engine::RemoteTuning::Clear();
        templates = &scene.CreateObject("Templates");
        templates->SetActive(false);
        BuildRow();
        BuildBallAndSpawner();
        if (start) scene.RunFrames(1);
    }

    Ball& BallTemplate() const { return *ballTemplate->GetComponent<Ball>(); }

    /// A table text from (x, multiplier) pairs.
    static std::string Table(const std::vector<BallSave>& saves) {
        SaveBallSpawnAndBox t;
        t.BallSaves = saves;
        return t.ToJson();
    }

private:
    void BuildRow() {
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
    }

    void BuildBallAndSpawner() {
        ballTemplate = &scene.CreateObject("Ball", templates);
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
        // The links the scene builder makes between the row, the ball template and the spawner.
        ball.row = row;
        spawner->row = row;
    }
};

}  // namespace testing_support

#include <gtest/gtest.h>

#include "board/MiniBoard.hpp"

using testing_support::MiniBoard;

namespace {
constexpr float kStep = 1.0f / 50.0f;  // one physics step per frame
}  // namespace

TEST(CameraFraming, EachCountZoomsAndPansToItsReferenceInAFifthOfASecond) {
    MiniBoard b;
    int from = 0;
    for (int to : {6, 2, 3, 0, 5, 1, 4}) {
        SCOPED_TRACE(std::to_string(from + 9) + " to " + std::to_string(to + 9) + " slots");
        b.gameManager->SelectX(to);
        b.scene.RunFrames(5, kStep);  // halfway, linear
        EXPECT_NEAR(b.camera->orthographicSize,
                    (MiniBoard::CameraSize(from) + MiniBoard::CameraSize(to)) / 2, 1e-4f);
        EXPECT_NEAR(b.camera->gameObject().Position().y,
                    (MiniBoard::CameraAt(from).y + MiniBoard::CameraAt(to).y) / 2, 1e-4f);
        b.scene.RunFrames(5, kStep);
        EXPECT_EQ(b.camera->orthographicSize, MiniBoard::CameraSize(to));
        EXPECT_EQ(b.camera->gameObject().Position(), MiniBoard::CameraAt(to));
        from = to;
    }
}

TEST(CameraFraming, TheMoveAdvancesOnPhysicsStepsOnly) {
    MiniBoard b(false);
    b.scene.RunFrames(1, 0.001f);  // start-up, leaving the physics step almost a whole step away
    b.gameManager->SelectX(6);
    b.scene.RunFrames(1, 0.01f);  // a frame shorter than a physics step: no step yet
    EXPECT_EQ(b.camera->orthographicSize, MiniBoard::CameraSize(0));
    EXPECT_EQ(b.camera->gameObject().Position(), MiniBoard::CameraAt(0));
    b.scene.RunFrames(1, 0.01f);  // now one step
    EXPECT_GT(b.camera->orthographicSize, MiniBoard::CameraSize(0));
    b.scene.SetPaused(true);  // game time stands still, and so does the camera
    const float held = b.camera->orthographicSize;
    b.scene.RunFrames(30);
    EXPECT_EQ(b.camera->orthographicSize, held);
}

TEST(CameraFraming, ACountWithoutAReferenceLeavesTheCameraWhereItIs) {
    MiniBoard b;
    b.cameraController->refCameras.resize(5);  // no framing for 14 and 15 slots
    b.gameManager->SelectX(2);
    b.scene.RunFrames(12, kStep);
    for (int index : {5, 6, 7, -1}) {
        b.cameraController->CameraPosTrigger(index);
        b.scene.RunFrames(12, kStep);
        EXPECT_EQ(b.camera->orthographicSize, MiniBoard::CameraSize(2)) << index;
        EXPECT_EQ(b.camera->gameObject().Position(), MiniBoard::CameraAt(2)) << index;
    }
    b.gameManager->SelectX(6);  // the rest of the board still follows
    b.scene.RunFrames(12, kStep);
    EXPECT_EQ(b.row->boxCount, 14);
    EXPECT_EQ(b.camera->orthographicSize, MiniBoard::CameraSize(2));
}

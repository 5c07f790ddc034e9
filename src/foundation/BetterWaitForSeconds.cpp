#include "foundation/BetterWaitForSeconds.hpp"

#include "platform/Scene.hpp"

namespace Controllers {
namespace {
float GameTimeNow() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? static_cast<float>(scene->Time()) : 0.0f;
}
}  // namespace

BetterWaitForSeconds::Stack::Stack() {
    idle.reserve(POOL_INITIAL_SIZE);
    for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
        owned.push_back(std::make_unique<GameTimeWait>());
        idle.push_back(owned.back().get());
    }
}

BetterWaitForSeconds::Stack& BetterWaitForSeconds::WaitForSecondsPool() {
    // One stack per thread, like the gameplay generator: the game's routines all run on the
    // main thread, and a tool that runs scenes on worker threads never shares the unlocked stack.
    thread_local Stack stack;
    return stack;
}

engine::WaitFor BetterWaitForSeconds::Wait(float seconds) {
    Stack& stack = WaitForSecondsPool();
    GameTimeWait* wait = nullptr;
    if (!stack.idle.empty()) {
        wait = stack.idle.back();
        stack.idle.pop_back();
    } else {
        stack.owned.push_back(std::make_unique<GameTimeWait>());
        wait = stack.owned.back().get();
    }
    wait->Initialize(seconds);
    return engine::WaitFor{wait};
}

int BetterWaitForSeconds::PooledCount() {
    return static_cast<int>(WaitForSecondsPool().idle.size());
}

void BetterWaitForSeconds::Pool(GameTimeWait* wait) { WaitForSecondsPool().idle.push_back(wait); }

void BetterWaitForSeconds::GameTimeWait::Initialize(float seconds) {
    waitUntil = GameTimeNow() + seconds;
}

bool BetterWaitForSeconds::GameTimeWait::KeepWaiting() {
    if (GameTimeNow() < waitUntil) return true;
    Pool(this);
    return false;
}

}  // namespace Controllers

#pragma once

#include <memory>
#include <vector>

#include "platform/Routine.hpp"

namespace Controllers {

/// Reusable game-time waits for timed routines: `co_await BetterWaitForSeconds::Wait(2.5f)`.
/// Waits follow the game clock, so they stand still while the game is paused.
class BetterWaitForSeconds {
    class GameTimeWait;

public:
    static constexpr int POOL_INITIAL_SIZE = 4;

    /// A wait that ends `seconds` of game time from now.
    static engine::WaitFor Wait(float seconds);
    /// Idle wait objects on the stack (tests and diagnostics).
    static int PooledCount();

private:
    class GameTimeWait : public engine::YieldInstruction {
    public:
        float waitUntil = 0;
        void Initialize(float seconds);
        bool KeepWaiting() override;
    };
    static void Pool(GameTimeWait* wait);
    struct Stack {
        std::vector<std::unique_ptr<GameTimeWait>> owned;
        std::vector<GameTimeWait*> idle;  // last in, first out
        Stack();
    };
    static Stack& WaitForSecondsPool();
};

}  // namespace Controllers

#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Something a timed routine can wait on: the loop asks it once per frame whether it is
/// still waiting and resumes the routine at the first "no".
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

/// A timed routine: a C++20 coroutine that a component starts and owns. It runs until its
/// first wait when started, then is resumed by the loop once its wait is over.
///
///     engine::Routine Blink() { co_await BetterWaitForSeconds::Wait(1.0f); ... }
class Routine {
public:
    struct promise_type {
        std::function<bool()> keepWaiting;  // empty: resume on the next frame

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    /// Resumes the routine if its wait is over; returns true when it has finished.
    bool Tick() {
        if (Done()) return true;
        auto& wait = handle_.promise().keepWaiting;
        if (wait && wait()) return false;
        wait = nullptr;
        handle_.resume();
        return handle_.done();
    }
    /// Runs the routine up to its first wait.
    void Begin() {
        if (handle_ && !handle_.done()) handle_.resume();
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that parks a routine until `keepWaiting` answers false, asked once per frame.
struct WaitWhile {
    std::function<bool()> keepWaiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().keepWaiting = std::move(keepWaiting); }
    void await_resume() const noexcept {}
};

/// Awaitable on a wait object; the object is asked once per frame, starting the next frame.
struct WaitFor {
    YieldInstruction* instruction;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        YieldInstruction* ins = instruction;
        h.promise().keepWaiting = [ins] { return ins->KeepWaiting(); };
    }
    void await_resume() const noexcept {}
};

/// Awaitable that resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace engine

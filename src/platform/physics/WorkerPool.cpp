#include "platform/physics/WorkerPool.hpp"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// How long the caller, its own items done, watches the last ones finish before it sleeps. An
// item is a fraction of a millisecond; sleeping costs a wake-up that, on a busy machine, can
// take longer than the item itself.
constexpr auto kSpin = std::chrono::microseconds(500);
}  // namespace

WorkerPool::WorkerPool(int threads) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
    return pool;
}

void WorkerPool::Drain(std::unique_lock<std::mutex>& lock) {
    // Hands out items one by one until none are left; `lock` holds mutex_ before and after.
    while (next_ < count_) {
        const size_t i = next_++;
        const auto* item = item_;
        lock.unlock();
        (*item)(i);
        lock.lock();
        const size_t finished = finished_.load(std::memory_order_relaxed) + 1;
        finished_.store(finished, std::memory_order_release);
        if (finished == count_) done_.notify_all();
    }
}

void WorkerPool::Work() {
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || (job_ != seen && next_ < count_); });
        if (stop_) return;
        seen = job_;
        Drain(lock);
    }
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& item) {
    std::unique_lock run(runLock_, std::try_to_lock);
    if (!run || workers_.empty() || count < 2) {
        for (size_t i = 0; i < count; ++i) item(i);
        return;
    }
    std::unique_lock lock(mutex_);
    item_ = &item;
    count_ = count;
    next_ = 0;
    finished_.store(0, std::memory_order_relaxed);
    ++job_;
    lock.unlock();
    // The caller takes items itself: wake only as many workers as there are items left, so a
    // small job does not stir the whole pool.
    const size_t helpers = std::min(count - 1, workers_.size());
    for (size_t i = 0; i < helpers; ++i) wake_.notify_one();
    lock.lock();
    Drain(lock);
    if (finished_.load(std::memory_order_relaxed) != count) {
        // Items still running on workers: watch them for a moment before sleeping.
        using Clock = std::chrono::steady_clock;
        lock.unlock();
        const auto start = Clock::now();
        while (finished_.load(std::memory_order_acquire) != count && Clock::now() - start < kSpin) {
        }
        lock.lock();
        done_.wait(lock, [&] { return finished_.load(std::memory_order_relaxed) == count; });
        waitedNs_.fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count(),
            std::memory_order_relaxed);
    }
    item_ = nullptr;
    count_ = 0;
}

}  // namespace engine

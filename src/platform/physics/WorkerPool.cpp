#include "platform/physics/WorkerPool.hpp"

#include <algorithm>

namespace engine {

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

void WorkerPool::Drain() {
    // Called with mutex_ held; hands out items one by one until none are left.
    std::unique_lock lock(mutex_, std::adopt_lock);
    while (next_ < count_) {
        const size_t i = next_++;
        const auto* item = item_;
        lock.unlock();
        (*item)(i);
        lock.lock();
        if (++finished_ == count_) done_.notify_all();
    }
    lock.release();
}

void WorkerPool::Work() {
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || (job_ != seen && next_ < count_); });
        if (stop_) return;
        seen = job_;
        lock.release();
        Drain();
        lock = std::unique_lock(mutex_, std::adopt_lock);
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
    finished_ = 0;
    ++job_;
    wake_.notify_all();
    lock.release();
    Drain();
    lock = std::unique_lock(mutex_, std::adopt_lock);
    done_.wait(lock, [&] { return finished_ == count_; });
    item_ = nullptr;
    count_ = 0;
}

}  // namespace engine

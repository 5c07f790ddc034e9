#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A few worker threads that run the items of one job side by side: the physics system steps
/// its independent worlds on them. The calling thread works on the job too and returns when
/// every item is done. One job at a time: a caller that finds the pool busy (a second scene on
/// another thread) runs its items itself, in order.
class WorkerPool {
public:
    /// `threads` counts the caller: 1 runs everything on the calling thread.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    /// Calls `item(i)` once for every i in [0, count), on any thread. `item` must not throw.
    void Run(size_t count, const std::function<void(size_t)>& item);

    /// The process's pool, with one thread per core up to 8.
    static WorkerPool& Shared();

    /// Wall time the callers of Run() have spent waiting for other threads to finish items,
    /// in nanoseconds, since the pool started: what a frame loses to workers that run late.
    int64_t WaitedNs() const { return waitedNs_.load(std::memory_order_relaxed); }

private:
    void Work();
    void Drain(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> workers_;
    std::mutex runLock_;  // one job at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* item_ = nullptr;
    size_t count_ = 0;
    size_t next_ = 0;                  // next item to hand out
    std::atomic<size_t> finished_{0};  // items done; written under mutex_, read without it
    unsigned long job_ = 0;
    bool stop_ = false;
    std::atomic<int64_t> waitedNs_{0};
};

}  // namespace engine

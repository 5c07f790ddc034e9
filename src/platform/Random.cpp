#include "platform/Random.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {
namespace {

/// Entropy from the system; falls back to the clock where random_device is unavailable.
uint32_t Unpredictable() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {
        auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
    }
}

std::atomic<uint32_t> generatorCount{0};

struct ReproducibleFresh {
    bool on = false;
    uint32_t seed = 0;
    uint32_t made = 0;
};
thread_local ReproducibleFresh reproducible;

/// Two generators created in the same instant (or with a deterministic random_device)
/// still differ thanks to the counter.
std::seed_seq FreshSeed() {
    if (reproducible.on) return std::seed_seq{reproducible.seed, reproducible.made++, 0x5eedu};
    uint32_t count = generatorCount.fetch_add(1, std::memory_order_relaxed);
    return std::seed_seq{Unpredictable(), Unpredictable(), count};
}

std::mt19937 FreshEngine() {
    std::seed_seq seed = FreshSeed();
    return std::mt19937(seed);
}

}  // namespace

std::mt19937& Random::Shared() {
    thread_local std::mt19937 engine = FreshEngine();
    return engine;
}

void Random::Seed(uint32_t seed) { Shared().seed(seed); }

// Both ranges use their own arithmetic rather than the standard distributions, whose
// results differ between standard libraries: a seed must replay the same game everywhere.

float Random::Range(float min, float max) {
    constexpr double kTopValue = 4294967295.0;  // largest mt19937 output: both ends reachable
    double t = static_cast<double>(Shared()()) / kTopValue;
    double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    auto result = static_cast<float>(value);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(min);
    std::mt19937& engine = Shared();
    uint64_t product = static_cast<uint64_t>(engine()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(engine()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

void Random31::SeedFresh(uint32_t seed) { reproducible = {true, seed, 0}; }

Random31::Random31() {
    std::seed_seq seed = FreshSeed();
    engine_.seed(seed);
}

int32_t Random31::Next() { return static_cast<int32_t>(engine_() >> 1); }

}  // namespace engine

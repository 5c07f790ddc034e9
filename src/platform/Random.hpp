#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The shared gameplay generator: outcome draws, spawn choices, player ids. Visual
/// randomness uses its own generators so that it never shifts a seeded run. There is one
/// generator per thread, so that tools can run scenes on several threads; each thread is
/// seeded unpredictably on first use unless Seed() is called on it.
/// Every call is one draw (none when an integer range is empty): keep one draw per
/// statement in calling code, since C++ may evaluate function arguments in any order.
class Random {
public:
    /// A real number in the closed range [min, max] (either order of bounds).
    static float Range(float min, float max);
    /// An integer in [min, maxExclusive); min when maxExclusive <= min (no draw then).
    static int Range(int min, int maxExclusive);
    /// Makes this thread's draws reproducible (tests, `--seed`).
    static void Seed(uint32_t seed);
    /// This thread's generator, for code that needs a standard engine.
    static std::mt19937& Shared();
};

/// A freshly and unpredictably seeded generator of non-negative 31-bit integers, for ids
/// and values that must differ between instances and runs.
class Random31 {
public:
    Random31();
    /// Makes this thread's fresh generators reproducible as well (autoplay `--seed`): the n-th
    /// one created after this call is seeded from (seed, n).
    static void SeedFresh(uint32_t seed);
    /// An integer in [0, 2^31 - 1].
    int32_t Next();

private:
    std::mt19937 engine_;
};

}  // namespace engine

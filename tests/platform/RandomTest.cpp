/*
 * Checks the per-thread random generator by its results: replay from a seed, range limits, spread
 * and separation between threads. The tests that use it call Seed first, because its state
 * outlives a test and would otherwise carry on from earlier draws. Once seeded, even the
 * statistical checks come out the same on each run. Random31 is given no seed here, so its test
 * relies on overwhelming odds instead.
 */
#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <thread>
#include <vector>

namespace {

using engine::Random;

/// A mixed sequence of draws, as gameplay makes them.
std::vector<double> Draws(int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        // Both the int and the float widen to double without loss, so comparing two vectors
        // compares the draws exactly.
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-2.0f, 2.0f));
    }
    return out;
}

TEST(RandomTest, SeedReplaysTheSameDraws) {
    Random::Seed(2024);
    auto first = Draws(50);
    Random::Seed(2024);
    EXPECT_EQ(Draws(50), first);
    Random::Seed(2025);
    EXPECT_NE(Draws(50), first);
}

// Seeded runs and recorded sessions must replay on every build and standard library, so
// the draws are pinned: a change here breaks every stored seed.
TEST(RandomTest, SeededDrawsArePinned) {
    Random::Seed(5489);
    EXPECT_EQ(Random::Shared()(), 3499211612u);  // the standard mt19937 first output

    Random::Seed(1);
    std::vector<int> ints(5);
    for (int& value : ints) value = Random::Range(0, 100);
    EXPECT_EQ(ints, (std::vector<int>{41, 99, 72, 93, 0}));
    // Drawn after the five ints, so it also pins how much of the generator's output they used up.
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.1281244456768036f);
}

TEST(RandomTest, IntRangeIsHalfOpenAndEven) {
    Random::Seed(7);
    std::map<int, int> counts;
    const int draws = 70000;
    const int expected = draws / 7;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(-3, 4)];
    // Seven distinct keys running from -3 to 3 leave no gap, so each value came up and 4 never
    // did.
    ASSERT_EQ(counts.size(), 7u);
    EXPECT_EQ(counts.begin()->first, -3);
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (auto [value, count] : counts) {
        // 10000 hits are expected per value, give or take 1000; chance alone strays by about 93.
        EXPECT_NEAR(count, expected, expected * 0.1) << "value " << value;
    }
}

TEST(RandomTest, EmptyIntRangeGivesMinWithoutDrawing) {
    const std::pair<int, int> ranges[] = {{5, 5}, {5, 2}, {INT_MAX, INT_MIN}};
    for (auto [min, max] : ranges) {
        Random::Seed(3);
        // A copy of the whole engine state: a draw made for an empty range would show up as a
        // difference and shift later seeded results.
        std::mt19937 before = Random::Shared();
        EXPECT_EQ(Random::Range(min, max), min);
        EXPECT_EQ(Random::Shared(), before) << min << ".." << max;
    }
}

TEST(RandomTest, WidestIntRangeStaysInsideAndReachesBothSigns) {
    Random::Seed(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 4294967295, does not fit in an int, so the range cannot be computed in signed
        // arithmetic.
        int value = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIsClosedInEitherOrder) {
    struct Case {
        float a, b;
    };
    // In order, reversed, a single point, and a width that overflows float.
    const Case cases[] = {{-1.5f, 2.5f}, {3.0f, -1.0f}, {0.25f, 0.25f}, {-FLT_MAX, FLT_MAX}};
    Random::Seed(5);
    for (const Case& c : cases) {
        float low = std::min(c.a, c.b), high = std::max(c.a, c.b);
        float smallest = high, largest = low;
        for (int i = 0; i < 2000; ++i) {
            float value = Random::Range(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the whole range, not stuck at one end.
        if (low != high) {
            // For -1.5 to 2.5 this is 0.04: some draw must fall below -1.46 and another above
            // 2.46.
            double percent = (static_cast<double>(high) - low) / 100;  // double: no overflow
            EXPECT_LT(smallest, low + percent) << c.a << ".." << c.b;
            EXPECT_GT(largest, high - percent) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, EachThreadHasItsOwnGenerator) {
    Random::Seed(99);
    auto expected = Draws(20);

    Random::Seed(99);
    auto firstHalf = Draws(10);
    std::vector<double> otherThread;
    std::thread worker([&] {
        Random::Seed(99);  // seeding here must not reset the main thread
        otherThread = Draws(20);
        Draws(500);  // nor may its draws advance it
    });
    worker.join();
    // Continues the sequence begun before the worker ran, so the two halves joined must equal one
    // unbroken run of 20.
    auto secondHalf = Draws(10);
    firstHalf.insert(firstHalf.end(), secondHalf.begin(), secondHalf.end());

    EXPECT_EQ(firstHalf, expected);
    EXPECT_EQ(otherThread, expected);
}

TEST(RandomTest, Random31GivesFreshNonNegative31BitValues) {
    engine::Random31 a, b;
    std::vector<int32_t> fromA, fromB;
    bool upperHalf = false;
    for (int i = 0; i < 1000; ++i) {
        int32_t value = a.Next();
        ASSERT_GE(value, 0);
        // The upper half of the 31-bit range starts at 2^30; a generator with fewer bits would
        // never reach it.
        upperHalf |= value >= (1 << 30);
        if (i < 4) fromA.push_back(value);
    }
    for (int i = 0; i < 4; ++i) fromB.push_back(b.Next());
    EXPECT_TRUE(upperHalf);
    EXPECT_NE(fromA, fromB);  // two generators made in the same instant still differ
}

}  // namespace

// Money text and prize scaling on amounts from a thousand to 10^300 coins: the counters
// format every frame and late-game amounts grow far past any machine integer.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Money.hpp"

namespace {

BigInt PowerOfTen(int exponent) { return BigInt::Parse("1" + std::string(exponent, '0')); }

void BM_FormatMoney(benchmark::State& state) {
    const BigInt amount = PowerOfTen(static_cast<int>(state.range(0))) + 123456789;
    for (auto _ : state) {
        std::string text = FormatMoney(amount);
        benchmark::DoNotOptimize(text);
    }
}

void BM_MultiplyWithFixedPoint(benchmark::State& state) {
    const BigInt amount = PowerOfTen(static_cast<int>(state.range(0))) + 123456789;
    float multiplier = 1.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(multiplier);
        BigInt prize = MultiplyWithFixedPoint(amount, multiplier);
        benchmark::DoNotOptimize(prize);
    }
}

}  // namespace

BENCHMARK(BM_FormatMoney)->ArgName("pow10")->Arg(3)->Arg(30)->Arg(100)->Arg(300);
BENCHMARK(BM_MultiplyWithFixedPoint)->ArgName("pow10")->Arg(3)->Arg(30)->Arg(100)->Arg(300);

BENCHMARK_MAIN();

// Money text and prize scaling on amounts from a thousand to 10^300 coins: the counters
// format every frame and late-game amounts grow far past any machine integer.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Money.hpp"

namespace {

/// 1.234 x 10^exponent: some decimals to show, yet the size the argument names.
BigInt Amount(int exponent) { return BigInt::Parse("1234" + std::string(exponent - 3, '0')); }

void BM_FormatMoney(benchmark::State& state) {
    const BigInt amount = Amount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = FormatMoney(amount);
        benchmark::DoNotOptimize(text);
    }
}

void BM_MultiplyWithFixedPoint(benchmark::State& state) {
    const BigInt amount = Amount(static_cast<int>(state.range(0)));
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

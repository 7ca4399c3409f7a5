// Per-call costs of dayOfWeek, and of NumberScanner, the character-at-a-time
// reader of a number that the end of a read cuts (the dialogue's other
// numbers go through scanShortWhole and scanNumber: bench/Shapes_bench.py and
// bench/Instructions_bench.py measure those in the program).
// Run: build/calls_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Scanners.hpp"
#include "Weekday.hpp"

namespace {

void dayOfWeekOfWholeDates(benchmark::State& state) {
    double year = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dayOfWeek(2, 23, year));
        year = year < 9999 ? year + 1 : 1;
    }
}
BENCHMARK(dayOfWeekOfWholeDates);

void scan(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        NumberScanner scanner;
        for (const char c : text) {
            if (!scanner.take(c)) {
                break;
            }
        }
        double value = 0;
        benchmark::DoNotOptimize(scanner.value(value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(scan, year, std::string("2013"));
BENCHMARK_CAPTURE(scan, fraction, std::string("-12.375"));
BENCHMARK_CAPTURE(scan, exponent, std::string("2.0130e3"));
BENCHMARK_CAPTURE(scan, seventeen_digits, std::string("12345678901234567"));
BENCHMARK_CAPTURE(scan, thousand_digits, std::string(1000, '7'));

}  // namespace

BENCHMARK_MAIN();

// Speed of the text analysis against its floor: a plain table-lookup sum over
// the same bytes, which any analysis must at least do. Each text is words of
// ordinary prose cut by single spaces, 255 characters (the entry field's
// limit) and 16 MB long.
#include "engine/analysis.h"
#include "engine/letter_values.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kShort = 255;
constexpr std::size_t kLong = std::size_t{16} << 20;

std::string prose(std::size_t length) {
    static constexpr std::string_view kWords[] = {"the",
                                                  "quick",
                                                  "brown",
                                                  "fox",
                                                  "jumps",
                                                  "over",
                                                  "lazy",
                                                  "dog",
                                                  "a",
                                                  "tree",
                                                  "window",
                                                  "horse",
                                                  "sea",
                                                  "star",
                                                  "sun",
                                                  "independence",
                                                  "red",
                                                  "big",
                                                  "bed",
                                                  "photographer",
                                                  "communication",
                                                  "of",
                                                  "and",
                                                  "in",
                                                  "Mary",
                                                  "John",
                                                  "Smith",
                                                  "accomplishment",
                                                  "sky",
                                                  "you",
                                                  "name",
                                                  "number"};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> wordOf(0, std::size(kWords) - 1);
    std::string text;
    while (text.size() < length) {
        text += kWords[wordOf(random)];
        text.push_back(' ');
    }
    text.resize(length);
    return text;
}

const std::string& textOf(std::size_t length) {
    static const std::string shortText = prose(kShort);
    static const std::string longText = prose(kLong);
    return length == kShort ? shortText : longText;
}

std::array<std::uint8_t, 256> chaldeanValues() {
    std::array<std::uint8_t, 256> values{};
    for (std::int32_t ch = 0; ch < 256; ++ch) {
        values[static_cast<std::size_t>(ch)] =
            static_cast<std::uint8_t>(LetterValue(ch, LETTER_TABLE_CHALDEAN));
    }
    return values;
}

void BM_TableSumFloor(benchmark::State& state) {
    const std::string& text = textOf(static_cast<std::size_t>(state.range(0)));
    const std::array<std::uint8_t, 256> values = chaldeanValues();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const char c : text) {
            sum += values[static_cast<unsigned char>(c)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void analyse(benchmark::State& state, std::uint8_t mode) {
    const std::string& text = textOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AnalyseText(FILTER_ALL, LETTER_TABLE_CHALDEAN, text.c_str(), mode, 0));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AnalyseCompound(benchmark::State& state) {
    analyse(state, MODE_COMPOUND);
}

void BM_AnalyseSingle(benchmark::State& state) {
    analyse(state, MODE_SINGLE);
}

BENCHMARK(BM_TableSumFloor)->Arg(kShort)->Arg(kLong);
BENCHMARK(BM_AnalyseCompound)->Arg(kShort)->Arg(kLong);
BENCHMARK(BM_AnalyseSingle)->Arg(kShort)->Arg(kLong);

} // namespace

BENCHMARK_MAIN();

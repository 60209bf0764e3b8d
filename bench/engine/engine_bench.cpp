// Speed of the text analysis against its floor: a plain table-lookup sum over
// the same bytes, which any analysis must at least do. The texts are words of
// ordinary prose cut by single spaces, 255 characters (the entry field's
// limit) and 16 MB long, and 16 MB of mixed text: the same words in every case,
// with digits, punctuation, accented letters of the code page and every kind of
// white space, alone and in runs.
//
// The floor's loop is one byte load, one lookup and one addition per
// character, about one cycle. Placed across a 64-byte boundary of the code it
// takes about twice as long, which would flatter every ratio to it; the build
// aligns the loops of this file so that it never is (see CMakeLists.txt).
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

enum TextKind : std::int64_t { kProse, kMixed };

constexpr std::string_view kWords[] = {"the",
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

std::string prose(std::size_t length) {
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

std::string mixed(std::size_t length) {
    static constexpr std::string_view kNumbers[] = {"1999", "42", "7", "2024", "365"};
    static constexpr std::string_view kPunctuation[] = {",", ".", ";", "!", "?", "'s", "-"};
    // Code page 850: u and e with accents, A with diaeresis, and the no-break
    // space, which is no white space.
    static constexpr std::string_view kAccented[] = {"\x81", "\x82", "\x8E", "\xFF"};
    // Half the separators single spaces, the rest the other codes and runs.
    static constexpr std::string_view kWhiteSpace[] = {" ",  " ",  " ",  " ",    " ",   " ",
                                                       "  ", "\t", "\n", "\r\n", " \v", "\f"};
    std::mt19937 random(7);
    const auto pick = [&random](const auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    const auto upper = [](char& c) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    };
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    while (text.size() < length) {
        std::string word(percent(random) < 8 ? pick(kNumbers) : pick(kWords));
        const int shape = percent(random);
        if (shape < 15) {
            upper(word[0]);
        } else if (shape < 20) {
            for (char& c : word) {
                upper(c);
            }
        }
        if (percent(random) < 5) {
            word.insert(word.size() / 2, pick(kAccented));
        }
        if (percent(random) < 20) {
            word += pick(kPunctuation);
        }
        text += word;
        text += pick(kWhiteSpace);
    }
    text.resize(length);
    return text;
}

const std::string& textOf(std::size_t length, std::int64_t kind) {
    static const std::string shortProse = prose(kShort);
    static const std::string longProse = prose(kLong);
    static const std::string longMixed = mixed(kLong);
    if (kind == kMixed) {
        return longMixed;
    }
    return length == kShort ? shortProse : longProse;
}

const std::string& textOf(const benchmark::State& state) {
    return textOf(static_cast<std::size_t>(state.range(0)), state.range(1));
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
    const std::string& text = textOf(state);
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
    const std::string& text = textOf(state);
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

// Arguments: the length, then the kind of text (0 prose, 1 mixed).
void texts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"length", "mixed"});
    benchmark->Args({kShort, kProse});
    benchmark->Args({kLong, kProse});
    benchmark->Args({kLong, kMixed});
}

BENCHMARK(BM_TableSumFloor)->Apply(texts);
BENCHMARK(BM_AnalyseCompound)->Apply(texts);
BENCHMARK(BM_AnalyseSingle)->Apply(texts);

} // namespace

BENCHMARK_MAIN();

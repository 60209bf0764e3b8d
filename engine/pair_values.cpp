#include "engine/pair_values.h"

#include "engine/analysis.h"
#include "engine/letter_values.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Which characters count, by filter and letter table: nine selections in all,
// the unlisted filters and selectors folded onto the listed ones.
enum class Filter { all, consonants, vowels };
constexpr std::size_t kFilterCount = 3;
constexpr std::array<std::int32_t, 3> kTableSelectors = {0, LETTER_TABLE_CHALDEAN,
                                                         LETTER_TABLE_PYTHAGOREAN};
constexpr std::size_t kSelectionCount = kFilterCount * kTableSelectors.size();

Filter filterOf(std::uint8_t filter) {
    switch (filter) {
    case FILTER_CONSONANTS:
        return Filter::consonants;
    case FILTER_VOWELS:
        return Filter::vowels;
    default:
        return Filter::all;
    }
}

std::size_t tableIndexOf(std::int32_t table) {
    switch (table) {
    case LETTER_TABLE_CHALDEAN:
        return 1;
    case LETTER_TABLE_PYTHAGOREAN:
        return 2;
    default:
        return 0;
    }
}

bool admits(Filter filter, std::int32_t ch) {
    switch (filter) {
    case Filter::all:
        return true;
    case Filter::consonants:
        return IsConsonant(ch);
    case Filter::vowels:
        return IsVowel(ch);
    }
    return true;
}

using PairTable = std::array<std::uint8_t, 256 * 256>;

void fill(PairTable& pairs, std::size_t selection) {
    const auto filter = static_cast<Filter>(selection / kTableSelectors.size());
    const std::int32_t table = kTableSelectors[selection % kTableSelectors.size()];
    std::array<std::uint8_t, 256> values{};
    for (std::int32_t ch = 0; ch < 256; ++ch) {
        values[static_cast<std::size_t>(ch)] =
            static_cast<std::uint8_t>(admits(filter, ch) ? LetterValue(ch, table) : 0);
    }
    for (std::size_t high = 0; high < 256; ++high) {
        for (std::size_t low = 0; low < 256; ++low) {
            pairs[high * 256 + low] = static_cast<std::uint8_t>(values[high] + values[low]);
        }
    }
}

// One function per selection, each with a table of its own. The table is
// zero-initialised static storage, whose pages take no memory until filled;
// the initialisation of a local static runs once, and callers that meet it
// at the same time wait for it.
template <std::size_t kSelection>
const std::uint8_t* pairTable() {
    static PairTable pairs;
    static const bool filled = (fill(pairs, kSelection), true);
    static_cast<void>(filled);
    return pairs.data();
}

template <std::size_t... kSelections>
constexpr auto tablesOf(std::index_sequence<kSelections...>) {
    return std::array<const std::uint8_t* (*)(), sizeof...(kSelections)>{
        &pairTable<kSelections>...};
}

} // namespace

const std::uint8_t* pairValues(std::uint8_t filter, std::int32_t table) {
    static constexpr auto kTables = tablesOf(std::make_index_sequence<kSelectionCount>());
    return kTables[static_cast<std::size_t>(filterOf(filter)) * kTableSelectors.size() +
                   tableIndexOf(table)]();
}

} // namespace engine

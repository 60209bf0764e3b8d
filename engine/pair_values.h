// Letter values two characters at a time, for the scans of the analysis: a
// table, per filter and letter table, of the sums of the values of every two
// character codes. Internal to the engine; users include analysis.h.
//
// One lookup serves two characters, half the loads of a lookup per character,
// and loads are what bound the scans. A table takes 64 KB of static storage
// and is filled on the first call for its filter and letter table, from
// LetterValue and the consonant and vowel sets themselves; the application
// uses one of the nine. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// The table for the filter and letter table selector as AnalyseText takes
// them, unlisted values included. Index it with pairAt, or with a single code
// for a lone character: the other byte is then 0, which counts nothing.
const std::uint8_t* pairValues(std::uint8_t filter, std::int32_t table);

// The two characters at p as an index into a pair table. Either byte order of
// the load gives the same sum.
inline std::size_t pairAt(const unsigned char* p) {
    std::uint16_t two;
    std::memcpy(&two, p, sizeof two);
    return two;
}

} // namespace engine

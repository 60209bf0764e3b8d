// The analysis written as its defining recursion, for tests and fuzzing only:
// one nested call per white-space character, 32-bit sums, and the second pass
// as a second scan. It is slow and its stack grows with the white space, so it
// serves as the yardstick for the engine on bounded texts only. Its reduction
// is the plain loop, valid for the limits 10 and up.
#pragma once

#include <cstdint>

namespace reference {

std::int32_t reduceNumber(std::int32_t value, std::int32_t limit, bool keepMasters);

std::int32_t analyseText(std::uint8_t filter, std::int32_t table, const char* text,
                         std::uint8_t mode, std::int32_t depth);

} // namespace reference

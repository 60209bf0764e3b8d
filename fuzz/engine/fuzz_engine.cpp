// libFuzzer target: the engine against the recursive reference and the closed
// form. The first bytes choose the filter, the letter table, the mode and the
// depth, the rest is the text (cut at its first zero byte, as the engine would
// read it); texts are bounded so that the reference's recursion stays shallow.
// Four more leading bytes, when present, also test ReduceNumber on a 32-bit value.
#include "closed_form_analysis.h"
#include "engine/analysis.h"
#include "reference_analysis.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kSelectorBytes = 4;

[[noreturn]] void mismatch(const char* what, std::int32_t expected, std::int32_t actual) {
    std::fprintf(stderr, "%s: expected %d, engine gave %d\n", what, expected, actual);
    std::abort();
}

void checkReduce(const std::uint8_t* data) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const auto value = static_cast<std::int32_t>(bits);
    // Valid limits are 10 and up; the reference loop never ends below that.
    for (const std::int32_t limit : {SINGLE_LIMIT, COMPOUND_LIMIT, 10 + (data[0] & 0x7F)}) {
        for (const bool keepMasters : {false, true}) {
            const std::int32_t expected = reference::reduceNumber(value, limit, keepMasters);
            const std::int32_t actual = ReduceNumber(value, limit, keepMasters);
            if (expected != actual) {
                mismatch("ReduceNumber", expected, actual);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kSelectorBytes) {
        return 0;
    }
    const std::uint8_t filter = data[0];
    const std::int32_t table = static_cast<std::int8_t>(data[1]);
    const std::uint8_t mode = data[2];
    const std::int32_t depth = data[3] & 7;
    if (size >= 2 * kSelectorBytes) {
        checkReduce(data + kSelectorBytes);
    }

    const auto* textBytes = reinterpret_cast<const char*>(data + kSelectorBytes);
    const std::size_t available = size - kSelectorBytes;
    const std::string text(textBytes,
                           strnlen(textBytes, available < kMaxText ? available : kMaxText));

    const std::int32_t expected = reference::analyseText(filter, table, text.c_str(), mode, depth);
    const std::int32_t actual = AnalyseText(filter, table, text.c_str(), mode, depth);
    if (expected != actual) {
        mismatch("AnalyseText", expected, actual);
    }
    const std::int32_t closedForm = reference::closedFormAnalysis(filter, table, text, mode, depth);
    if (expected != closedForm) {
        mismatch("closed form", expected, closedForm);
    }
    return 0;
}

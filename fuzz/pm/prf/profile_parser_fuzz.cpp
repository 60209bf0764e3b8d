// Feeds arbitrary bytes to the profile parser. Besides not crashing, the
// parser must accept only texts the formatter writes: whatever it accepts
// (other than the empty file) formats back to the very same bytes, and
// parses again to the same contents.
#include "pm/prf/profile_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto profile = pm::parseProfile(text);
    if (!profile) {
        return 0;
    }
    const std::string formatted = pm::formatProfile(*profile);
    if (!text.empty() && formatted != text) {
        __builtin_trap();
    }
    auto again = pm::parseProfile(formatted);
    if (!again || !(*again == *profile)) {
        __builtin_trap();
    }
    return 0;
}

/*
 * Runs both public load calls through one path: loadText selects a bundle list by member pointer,
 * findText looks the id up in it, and copyLoadedText fills the buffer. A failed look-up travels on
 * as nullopt instead of returning early, so it still reaches the code that empties the buffer.
 */
#include "pm/win/string_load.h"

#include <algorithm>
#include <cstring>

namespace pm {

namespace {

constexpr ULONG textsPerBundle = 16;

LONG loadText(HMODULE hmod, std::span<const TextBundle> ResourceTable::*bundles, ULONG id,
              LONG cchMax, PSZ buffer) {
    const ResourceTable* table = executableResources();
    if (hmod != NULLHANDLE || table == nullptr) {
        return copyLoadedText(std::nullopt, cchMax, buffer);
    }
    return copyLoadedText(findText(table->*bundles, id), cchMax, buffer);
}

} // namespace

std::optional<std::string_view> findText(std::span<const TextBundle> bundles, ULONG id) {
    // Bundle numbers start at 1: id 35 gives bundle 35 / 16 + 1 = 3, index 3.
    const ULONG bundleId = id / textsPerBundle + 1;
    const std::size_t index = id % textsPerBundle;
    for (const TextBundle& bundle : bundles) {
        if (bundle.bundle != bundleId) {
            continue;
        }
        // A bundle may hold fewer than 16 texts.
        if (index >= bundle.texts.size()) {
            return std::nullopt;
        }
        const PCSZ text = bundle.texts[index];
        return text == nullptr ? std::string_view{} : std::string_view{text};
    }
    return std::nullopt;
}

LONG copyLoadedText(std::optional<std::string_view> text, LONG cchMax, PSZ buffer) {
    if (buffer == nullptr || cchMax <= 0) {
        return 0;
    }
    const std::string_view source = text.value_or(std::string_view{});
    // cchMax is at least 1 here, so the subtraction cannot go negative before the cast.
    const std::size_t n = std::min(source.size(), static_cast<std::size_t>(cchMax - 1));
    // An empty view may have a null data pointer, which memcpy must not get.
    if (n > 0) {
        std::memcpy(buffer, source.data(), n);
    }
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

} // namespace pm

LONG WinLoadString(HAB /*hab*/, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    return pm::loadText(hmod, &pm::ResourceTable::strings, id, cchMax, pchBuffer);
}

LONG WinLoadMessage(HAB /*hab*/, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    return pm::loadText(hmod, &pm::ResourceTable::messages, id, cchMax, pchBuffer);
}

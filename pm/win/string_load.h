// Loading texts from the string and message tables of the resources:
// WinLoadString and WinLoadMessage (declared in pm/pm.h) and the look-up
// they share.
//
// Text id n lives in bundle n / 16 + 1 at index n % 16. Only the
// executable's resources (module NULLHANDLE) exist; any other module handle
// loads nothing. A load copies the text zero-terminated and cut to the
// buffer size less one, and returns the number of characters copied. A text
// that cannot be loaded (no table, no bundle, an empty entry, another
// module) returns 0 and leaves an empty string in the buffer, so that a
// caller that ignores the result never shows stale or unterminated text. A
// size below 1 or no buffer returns 0 and writes nothing.
#pragma once

#include "pm/api/win.h"
#include "pm/res/resource.h"

#include <optional>
#include <span>
#include <string_view>

namespace pm {

/// Text `id` of these bundles; nullopt when no bundle holds it, an empty
/// view for an empty entry.
std::optional<std::string_view> findText(std::span<const TextBundle> bundles, ULONG id);

/// Copies `text` (nullopt: none) by the load rules above; the load's result.
LONG copyLoadedText(std::optional<std::string_view> text, LONG cchMax, PSZ buffer);

} // namespace pm

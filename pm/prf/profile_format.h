// The text of a profile file, both ways. The text is
//
//     # profile v1
//     [APPLICATION]
//     KEY = 0a0b0c0d 0e
//
// with names escaped as %XX where a byte could be misread, and values as
// lower-case hex, four bytes to a group. docs/profile-format.md gives the
// rules. The parser accepts exactly the texts the formatter produces (and
// the empty text), so that anything else, a torn or foreign file above
// all, is recognised as not a profile and left alone.
#pragma once

#include "pm/prf/profile_data.h"

#include <optional>
#include <string>
#include <string_view>

namespace pm {

inline constexpr std::string_view kProfileSignature = "# profile v1\n";

// The profile a text holds, or nothing when the text is not a profile.
// An empty text is an empty profile.
std::optional<ProfileData> parseProfile(std::string_view text);

std::string formatProfile(const ProfileData& profile);

// A name as it appears inside [ ] or before " = ".
std::string encodeProfileName(std::string_view name);

// The name an encoded name stands for, or nothing when it is not one the
// formatter could have written (an unescaped special byte, an escape that
// was not needed, lower-case escape digits, an escaped zero byte).
std::optional<std::string> decodeProfileName(std::string_view encoded);

std::string encodeProfileValue(std::span<const std::uint8_t> value);
std::optional<ProfileValue> decodeProfileValue(std::string_view encoded);

} // namespace pm

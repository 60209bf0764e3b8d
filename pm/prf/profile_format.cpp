/*
 * Converts profiles to text and back, with one permitted spelling for each profile. Formatting
 * walks applications and entries in order and encodes their names and values; parsing takes the
 * text line by line, decodes with the inverse functions and gives up at the first deviation.
 * Encoder and decoder share needsEscape and the digit tables, so a change to either alters both
 * directions and can make existing files unreadable.
 */
#include "pm/prf/profile_format.h"

#include <algorithm>

namespace pm {

namespace {

// Names take upper-case digits and values lower-case ones; digitValue searches just the table it
// is given, so the other case is refused.
constexpr std::string_view kUpperHex = "0123456789ABCDEF";
constexpr std::string_view kLowerHex = "0123456789abcdef";
constexpr std::string_view kSeparator = " = ";
constexpr std::size_t kGroupBytes = 4;

// Bytes that would end a name, start a comment in other readers' eyes, or
// are not printable ASCII.
bool needsEscape(unsigned char byte) {
    switch (byte) {
    case ' ':
    case '%':
    case '[':
    case ']':
    case '=':
    case '#':
    case ';':
        return true;
    default:
        // Bytes above 0x7E, accented letters of a code page among them, are escaped, so the text
        // stays ASCII whatever the code page.
        return byte < 0x21 || byte > 0x7E;
    }
}

int digitValue(char digit, std::string_view digits) {
    auto position = digits.find(digit);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

} // namespace

std::string encodeProfileName(std::string_view name) {
    std::string encoded;
    encoded.reserve(name.size());
    for (char c : name) {
        // Where char is signed, a byte such as 0xE4 would be negative, and the shift below would
        // give an index outside the digit table.
        auto byte = static_cast<unsigned char>(c);
        if (needsEscape(byte)) {
            encoded += '%';
            encoded += kUpperHex[byte >> 4];
            encoded += kUpperHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::optional<std::string> decodeProfileName(std::string_view encoded) {
    std::string name;
    name.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        auto byte = static_cast<unsigned char>(encoded[i]);
        if (byte == '%') {
            // Both digits must be present: "%2" has size 2, and 0 + 2 >= 2 refuses it, while "%20"
            // passes.
            if (i + 2 >= encoded.size()) {
                return std::nullopt;
            }
            int high = digitValue(encoded[i + 1], kUpperHex);
            int low = digitValue(encoded[i + 2], kUpperHex);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            auto decoded = static_cast<unsigned char>(high * 16 + low);
            // "%41" is refused because the formatter writes a plain A, and "%00" because names
            // hold no zero byte.
            if (decoded == 0 || !needsEscape(decoded)) {
                return std::nullopt;
            }
            name += static_cast<char>(decoded);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else if (needsEscape(byte)) {
            return std::nullopt;
        } else {
            name += static_cast<char>(byte);
        }
    }
    return name;
}

std::string encodeProfileValue(std::span<const std::uint8_t> value) {
    std::string encoded;
    encoded.reserve(value.size() * 2 + value.size() / kGroupBytes);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The space goes before a new group, not after a full one, so five bytes give "0a0b0c0d
        // 0e" and four give no trailing space.
        if (i != 0 && i % kGroupBytes == 0) {
            encoded += ' ';
        }
        encoded += kLowerHex[value[i] >> 4];
        encoded += kLowerHex[value[i] & 0x0F];
    }
    return encoded;
}

// An empty text yields an empty value, which differs from the nothing returned for a malformed
// one.
std::optional<ProfileValue> decodeProfileValue(std::string_view encoded) {
    ProfileValue value;
    value.reserve(encoded.size() / 2);
    std::size_t inGroup = 0;
    for (std::size_t i = 0; i < encoded.size();) {
        if (inGroup == kGroupBytes) {
            // A full group is followed by a space and then more digits.
            if (encoded[i] != ' ' || i + 1 == encoded.size()) {
                return std::nullopt;
            }
            inGroup = 0;
            ++i;
            continue;
        }
        // A single digit left over is refused. A space inside a group, as in "0a 0b", fails at the
        // digit check below.
        if (i + 1 >= encoded.size()) {
            return std::nullopt;
        }
        int high = digitValue(encoded[i], kLowerHex);
        int low = digitValue(encoded[i + 1], kLowerHex);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        value.push_back(static_cast<std::uint8_t>(high * 16 + low));
        ++inGroup;
        i += 2;
    }
    return value;
}

std::optional<ProfileData> parseProfile(std::string_view text) {
    ProfileData profile;
    if (text.empty()) {
        return profile;
    }
    // The final newline is what lets the loop below find a line end each time round; without one,
    // end + 1 would wrap to 0 and the loop would not advance.
    if (!text.starts_with(kProfileSignature) || text.back() != '\n') {
        return std::nullopt;
    }
    // Points into the profile's vector. Adding an application may move the elements, but the
    // pointer is set again in the same step.
    ProfileApplication* current = nullptr;
    std::string_view rest = text.substr(kProfileSignature.size());
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);

        if (line.starts_with('[')) {
            if (line.size() < 2 || !line.ends_with(']')) {
                return std::nullopt;
            }
            auto name = decodeProfileName(line.substr(1, line.size() - 2));
            if (!name) {
                return std::nullopt;
            }
            // application() would quietly return an existing section, so a repeated name has to be
            // caught before the call.
            auto& apps = profile.applications();
            if (std::find_if(apps.begin(), apps.end(),
                             [&](const auto& item) { return item.name == *name; }) != apps.end()) {
                return std::nullopt;
            }
            current = &profile.application(*name);
            continue;
        }

        // The first separator is the right one, since spaces and equals signs inside a key are
        // escaped. A line ending right after it holds an empty value.
        auto separator = line.find(kSeparator);
        if (current == nullptr || separator == std::string_view::npos) {
            return std::nullopt;
        }
        auto key = decodeProfileName(line.substr(0, separator));
        auto value = decodeProfileValue(line.substr(separator + kSeparator.size()));
        if (!key || !value) {
            return std::nullopt;
        }
        // A second entry with the same key would be out of reach of find, which stops at the
        // first.
        if (std::find_if(current->entries.begin(), current->entries.end(), [&](const auto& item) {
                return item.key == *key;
            }) != current->entries.end()) {
            return std::nullopt;
        }
        current->entries.push_back(ProfileEntry{std::move(*key), std::move(*value)});
    }
    return profile;
}

std::string formatProfile(const ProfileData& profile) {
    // Even a profile without applications gets the signature, so the result is not the empty text
    // that the parser also accepts.
    std::string text(kProfileSignature);
    for (const auto& app : profile.applications()) {
        text += '[';
        text += encodeProfileName(app.name);
        text += "]\n";
        for (const auto& entry : app.entries) {
            text += encodeProfileName(entry.key);
            text += kSeparator;
            text += encodeProfileValue(entry.value);
            text += '\n';
        }
    }
    return text;
}

} // namespace pm

// The contents of one profile: application names, each with its keys and
// their values, in the order in which each was first written. Names are
// byte strings without a zero byte; values are blocks of any bytes, empty
// ones included. This is the model only: reading and writing the file's
// text lives in profile_format, the file itself in profile_store.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

using ProfileValue = std::vector<std::uint8_t>;

struct ProfileEntry {
    std::string key;
    ProfileValue value;

    bool operator==(const ProfileEntry&) const = default;
};

struct ProfileApplication {
    std::string name;
    std::vector<ProfileEntry> entries;

    bool operator==(const ProfileApplication&) const = default;
};

class ProfileData {
public:
    // The value stored under application and key, or nullptr.
    const ProfileValue* find(std::string_view application, std::string_view key) const;

    // Creates the entry, or replaces its value, keeping its place in the
    // order. A new application or key goes after the existing ones.
    void set(std::string_view application, std::string_view key,
             std::span<const std::uint8_t> value);

    // Adds an application without entries; the parser needs it for a
    // section whose keys follow. Returns it (the existing one if present).
    ProfileApplication& application(std::string_view name);

    const std::vector<ProfileApplication>& applications() const { return m_applications; }

    bool operator==(const ProfileData&) const = default;

private:
    std::vector<ProfileApplication> m_applications;
};

} // namespace pm

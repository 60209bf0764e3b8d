/*
 * Looks up and changes profile entries by linear search over vectors, which keeps the order of
 * first writing that a map would lose. Names are compared byte for byte, so case matters.
 */
#include "pm/prf/profile_data.h"

#include <algorithm>

namespace pm {

const ProfileValue* ProfileData::find(std::string_view application, std::string_view key) const {
    auto app = std::find_if(m_applications.begin(), m_applications.end(),
                            [&](const auto& item) { return item.name == application; });
    if (app == m_applications.end()) {
        return nullptr;
    }
    auto entry = std::find_if(app->entries.begin(), app->entries.end(),
                              [&](const auto& item) { return item.key == key; });
    // The pointer leads into the stored entry; a later set may move or overwrite it.
    return entry == app->entries.end() ? nullptr : &entry->value;
}

ProfileApplication& ProfileData::application(std::string_view name) {
    auto app = std::find_if(m_applications.begin(), m_applications.end(),
                            [&](const auto& item) { return item.name == name; });
    if (app != m_applications.end()) {
        return *app;
    }
    // Adding an application can reallocate the vector, which invalidates references returned
    // earlier.
    return m_applications.emplace_back(ProfileApplication{std::string(name), {}});
}

void ProfileData::set(std::string_view application, std::string_view key,
                      std::span<const std::uint8_t> value) {
    // The parameter hides the method of the same name, so this-> is needed to call it.
    auto& entries = this->application(application).entries;
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& item) { return item.key == key; });
    if (entry == entries.end()) {
        entries.push_back(ProfileEntry{std::string(key), ProfileValue(value.begin(), value.end())});
    } else {
        entry->value.assign(value.begin(), value.end());
    }
}

} // namespace pm

#include "pm/prf/profile_data.h"

#include <algorithm>

namespace pm {

const ProfileValue* ProfileData::find(std::string_view application, std::string_view key) const {
    auto app = std::ranges::find(m_applications, application, &ProfileApplication::name);
    if (app == m_applications.end()) {
        return nullptr;
    }
    auto entry = std::ranges::find(app->entries, key, &ProfileEntry::key);
    return entry == app->entries.end() ? nullptr : &entry->value;
}

ProfileApplication& ProfileData::application(std::string_view name) {
    auto app = std::ranges::find(m_applications, name, &ProfileApplication::name);
    if (app != m_applications.end()) {
        return *app;
    }
    return m_applications.emplace_back(ProfileApplication{std::string(name), {}});
}

void ProfileData::set(std::string_view application, std::string_view key,
                      std::span<const std::uint8_t> value) {
    auto& entries = this->application(application).entries;
    auto entry = std::ranges::find(entries, key, &ProfileEntry::key);
    if (entry == entries.end()) {
        entries.push_back(ProfileEntry{std::string(key), ProfileValue(value.begin(), value.end())});
    } else {
        entry->value.assign(value.begin(), value.end());
    }
}

} // namespace pm

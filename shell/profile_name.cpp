#include "shell/profile_name.h"

#include "pm/pm.h"

#include <filesystem>

namespace {

constexpr std::string_view profileExtension = ".INI";

} // namespace

std::string ProfileNameFromPath(std::string_view exePath) {
    const std::size_t separator = exePath.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = exePath.rfind('.');

    std::string name;
    if (dot != std::string_view::npos && dot > nameStart) {
        name.assign(exePath.substr(0, dot));
    } else {
        // No extension: a leading '.' belongs to the name of a hidden file.
        name.assign(exePath);
    }
    name += profileExtension;
    // An executable whose own extension is ".INI" must not become its
    // profile.
    if (name == exePath) {
        name += profileExtension;
    }
    return name;
}

std::string ExecutablePath(const char* pszArg0) {
    const std::filesystem::path self = pm::executablePath();
    if (!self.empty() && self.is_absolute()) {
        return self.string();
    }
    if (pszArg0 != nullptr && *pszArg0 != '\0') {
        return pszArg0;
    }
    return "lettersum";
}

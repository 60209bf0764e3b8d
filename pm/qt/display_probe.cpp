#include "pm/qt/display_probe.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace pm::qt {

bool x11DisplayReachable(const char* display) {
    const char* name = display != nullptr ? display : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return false;
    }
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool ok = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
    return ok;
}

bool waylandDisplayReachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') {
        return false;
    }
    std::string path = name;
    if (path.front() != '/') {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (runtimeDir == nullptr) {
            return false;
        }
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

PlatformChoice choosePlatform() {
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    if (requested != nullptr && *requested != '\0') {
        // "name:options" or a fallback list "a;b": judge by the first name.
        std::string_view first(requested);
        first = first.substr(0, first.find_first_of(":;"));
        if (first == "xcb") {
            return {x11DisplayReachable(), requested};
        }
        if (first == "wayland" || first == "wayland-egl") {
            return {waylandDisplayReachable(), requested};
        }
        // offscreen, minimal, vnc and the like need no display server.
        return {true, requested};
    }
    if (x11DisplayReachable()) {
        return {true, "xcb"};
    }
    if (waylandDisplayReachable()) {
        return {true, "wayland"};
    }
    return {false, {}};
}

} // namespace pm::qt

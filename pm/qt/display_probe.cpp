#include "pm/qt/display_probe.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace pm::qt {

namespace {

// How long a display may take to answer the probe, as for Wayland below.
constexpr auto kProbeTimeLimit = std::chrono::milliseconds(2000);

// The probe's outcome, shared with the thread that makes the connection.
struct X11Probe {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool reachable = false;
};

// While the probe runs, what is written on the standard error goes
// nowhere: libxcb writes a display's refusal there itself ("Authorization
// required, but no authorization protocol specified"), and a failed start
// shows nothing but its tones.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

} // namespace

bool x11DisplayReachable(const char* display) {
    const char* name = display != nullptr ? display : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return false;
    }
    // xcb_connect waits for the server's answer without a time limit, so a
    // server that accepts the connection and never answers (a stopped one)
    // would hold the start for ever. The connection is made on a thread of
    // its own and given up after the time limit; a thread still waiting
    // then is left to itself (it owns everything it uses), and the program
    // ends as without a display.
    const QuietStandardError quiet;
    auto probe = std::make_shared<X11Probe>();
    std::thread([probe, name = std::string(name)] {
        xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
        const bool ok = connection != nullptr && xcb_connection_has_error(connection) == 0;
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
        const std::lock_guard lock(probe->mutex);
        probe->done = true;
        probe->reachable = ok;
        probe->answered.notify_one();
    }).detach();
    std::unique_lock lock(probe->mutex);
    probe->answered.wait_for(lock, kProbeTimeLimit, [&] { return probe->done; });
    return probe->done && probe->reachable;
}

namespace {

// One wl_display.sync round trip on a fresh connection: the compositor has
// let the client in once it answers. Object 1 is the display; the sync's
// callback is object 2, which the compositor frees again (delete_id), so
// the connection is as new when it is handed on.
bool waylandRoundTrip(int fd) {
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    // A compositor that has already closed the connection must not end
    // the process by SIGPIPE.
    if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync)) {
        return false;
    }
    bool done = false;
    bool deleted = false;
    std::uint32_t buffer[64];
    std::size_t held = 0; // bytes in buffer
    while (!(done && deleted)) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, int(kProbeTimeLimit.count())) != 1) {
            return false;
        }
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(buffer) + held, sizeof buffer - held);
        if (n <= 0) {
            return false;
        }
        held += std::size_t(n);
        std::size_t at = 0;
        while (held - at >= 8) {
            const std::uint32_t object = buffer[at / 4];
            const std::uint32_t size = buffer[at / 4 + 1] >> 16;
            const std::uint32_t opcode = buffer[at / 4 + 1] & 0xFFFFu;
            if (size < 8 || size % 4 != 0 || size > sizeof buffer) {
                return false;
            }
            if (held - at < size) {
                break;
            }
            if (object == 2 && opcode == 0) {
                done = true; // wl_callback.done
            } else if (object == 1 && opcode == 1 && size == 12 && buffer[at / 4 + 2] == 2) {
                deleted = true; // wl_display.delete_id(2)
            } else {
                return false; // wl_display.error, or anything unasked for
            }
            at += size;
        }
        std::memmove(buffer, reinterpret_cast<char*>(buffer) + at, held - at);
        held -= at;
    }
    return held == 0;
}

} // namespace

int connectWayland() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    std::string path = name;
    if (path.front() != '/') {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (runtimeDir == nullptr) {
            return -1;
        }
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !waylandRoundTrip(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool waylandDisplayReachable() {
    const int fd = connectWayland();
    if (fd >= 0) {
        ::close(fd);
    }
    return fd >= 0;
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
            const int fd = connectWayland();
            return {fd >= 0, requested, fd};
        }
        // offscreen, minimal, vnc and the like need no display server.
        return {true, requested};
    }
    if (x11DisplayReachable()) {
        return {true, "xcb"};
    }
    if (const int fd = connectWayland(); fd >= 0) {
        return {true, "wayland", fd};
    }
    return {false, {}};
}

} // namespace pm::qt

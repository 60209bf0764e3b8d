// A weston module for the end-to-end tests: a seat with a keyboard and a
// pointer that a test drives, since a headless weston has no input devices.
//
// It listens on the Unix socket named by LETTERSUM_WESTON_INPUT. Each line
// is one command; each is answered with one line ("ok", or the answer):
//   type TEXT        types printable ASCII text on a US keyboard
//   key NAME         presses and releases Escape, Return, Tab or F1, or a
//                    combination such as alt+space
//   move X Y         moves the pointer to (X, Y) in the compositor's space
//   press / release  button 1
//   where TITLE      "X Y WIDTH HEIGHT" of the window of that title, or "none"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <linux/input-event-codes.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <weston/weston.h>

// Exported by libweston, declared only in a header it does not install.
extern "C" {
// These prototypes are written by hand and have C linkage, so a wrong parameter list would still
// link. They must agree with the libweston the module is built against.
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
int weston_seat_init_pointer(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
}

namespace {

// Lives on the heap from wet_module_init on, and its address is the data pointer of onConnection.
// It must not move or be copied, because the compositor keeps links to the embedded seat.
struct TestInput {
    weston_compositor* compositor = nullptr;
    weston_seat seat{};
    wl_event_source* listening = nullptr;
    int listener = -1;
    std::string path;
};

// One per accepted client, created by onConnection and deleted by onReadable when the client is
// gone. `pending` keeps the bytes after the last newline, since a command may arrive in pieces.
struct Connection {
    TestInput* input;
    int fd;
    wl_event_source* source;
    std::string pending;
};

// The monotonic clock keeps event times from jumping back when the wall clock is changed.
timespec now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time;
}

// STATE_UPDATE_AUTOMATIC lets libweston derive the modifier state from the key itself, so a
// pressed Shift or Alt affects the keys that follow without a separate modifier call.
void key(TestInput& input, uint32_t code, bool down) {
    const timespec time = now();
    notify_key(&input.seat, &time, code,
               down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
               STATE_UPDATE_AUTOMATIC);
}

// Releases in reverse order so that a modifier listed first is held around the rest: alt+space
// sends Alt down, Space down, Space up, Alt up.
void tap(TestInput& input, const std::vector<uint32_t>& codes) {
    for (uint32_t code : codes) {
        key(input, code, true);
    }
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        key(input, *it, false);
    }
}

// The key and whether Shift is needed for an ASCII character; 0 for none.
uint32_t keyFor(char c, bool& shift) {
    // Each string follows the order of consecutive key codes, so a key is its row's first code
    // plus its position: 'e' is at index 2 of the second row, giving KEY_Q + 2 = KEY_E. Reordering
    // the characters would type wrong keys.
    static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint32_t firsts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    shift = c >= 'A' && c <= 'Z';
    const char lower = shift ? char(c - 'A' + 'a') : c;
    for (int row = 0; row < 4; ++row) {
        // strchr also finds the terminator, so without the '\0' test a null character would match
        // at index 10 of the first row.
        if (const char* at = std::strchr(rows[row], lower); at != nullptr && lower != '\0') {
            return firsts[row] + uint32_t(at - rows[row]);
        }
    }
    switch (c) {
    case ' ':
        return KEY_SPACE;
    case '.':
        return KEY_DOT;
    case ',':
        return KEY_COMMA;
    case '-':
        return KEY_MINUS;
    default:
        return 0;
    }
}

// Names match exactly, in lower case. Returns 0 for an unknown or empty name, which run reports as
// an error.
uint32_t namedKey(const std::string& name) {
    static const struct {
        const char* name;
        uint32_t code;
    } keys[] = {{"escape", KEY_ESC},      {"return", KEY_ENTER}, {"tab", KEY_TAB},
                {"f1", KEY_F1},           {"space", KEY_SPACE},  {"alt", KEY_LEFTALT},
                {"shift", KEY_LEFTSHIFT}, {"ctrl", KEY_LEFTCTRL}};
    for (const auto& k : keys) {
        if (name == k.name) {
            return k.code;
        }
    }
    // The Shift flag is dropped here, so "ctrl+A" and "ctrl+a" give the same codes; a combination
    // with Shift has to name it, as in "shift+a".
    bool shift = false;
    return name.size() == 1 ? keyFor(name[0], shift) : 0;
}

// The first view with exactly this title wins. Surfaces without a desktop surface or a title are
// skipped, and the position loses its fraction in the conversion to int.
std::string where(TestInput& input, const std::string& title) {
    weston_view* view = nullptr;
    wl_list_for_each(view, &input.compositor->view_list, link) {
        weston_desktop_surface* desktop = weston_surface_get_desktop_surface(view->surface);
        const char* name = desktop != nullptr ? weston_desktop_surface_get_title(desktop) : nullptr;
        if (name != nullptr && title == name) {
            return std::to_string(int(view->geometry.x)) + " " +
                   std::to_string(int(view->geometry.y)) + " " +
                   std::to_string(view->surface->width) + " " +
                   std::to_string(view->surface->height);
        }
    }
    return "none";
}

// Splits at the first space only, so text to type and window titles keep their own spaces. A line
// without a space is all verb and leaves rest empty.
std::string run(TestInput& input, const std::string& line) {
    const std::string::size_type space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (verb == "type") {
        for (char c : rest) {
            bool shift = false;
            const uint32_t code = keyFor(c, shift);
            // Characters before an untypable one have already been sent when the error is
            // returned.
            if (code == 0) {
                return "error: cannot type " + std::string(1, c);
            }
            tap(input,
                shift ? std::vector<uint32_t>{KEY_LEFTSHIFT, code} : std::vector<uint32_t>{code});
        }
        return "ok";
    }
    if (verb == "key") {
        std::vector<uint32_t> codes;
        std::string::size_type start = 0;
        // `<=` lets an empty last piece be looked up: for "alt+" start reaches 4, the size, and
        // the empty name is an error instead of a tap of Alt alone. A missing name fails the same
        // way.
        while (start <= rest.size()) {
            const std::string::size_type plus = rest.find('+', start);
            const std::string name =
                rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            const uint32_t code = namedKey(name);
            if (code == 0) {
                return "error: no key " + name;
            }
            codes.push_back(code);
            if (plus == std::string::npos) {
                break;
            }
            start = plus + 1;
        }
        // Tapped only after every name is resolved, so a bad combination presses nothing.
        tap(input, codes);
        return "ok";
    }
    if (verb == "move") {
        double x = 0;
        double y = 0;
        if (std::sscanf(rest.c_str(), "%lf %lf", &x, &y) != 2) {
            return "error: move X Y";
        }
        const timespec time = now();
        notify_motion_absolute(&input.seat, &time, x, y);
        // Clients may gather pointer events until the frame event, so each motion or button change
        // is closed with one.
        notify_pointer_frame(&input.seat);
        return "ok";
    }
    // Kept as two commands so that a test can send moves between them and drag. Neither carries a
    // position: the button acts where the last move left the pointer.
    if (verb == "press" || verb == "release") {
        const timespec time = now();
        notify_button(&input.seat, &time, BTN_LEFT,
                      verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                      : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&input.seat);
        return "ok";
    }
    if (verb == "where") {
        return where(input, rest);
    }
    return "error: unknown command " + verb;
}

int onReadable(int fd, uint32_t mask, void* data) {
    auto* connection = static_cast<Connection*>(data);
    char buffer[512];
    // A wake-up without WL_EVENT_READABLE, such as a hang-up, counts as n = 0 and takes the same
    // path as end of stream or a read error.
    const ssize_t n = (mask & WL_EVENT_READABLE) != 0 ? read(fd, buffer, sizeof buffer) : 0;
    if (n <= 0) {
        // The source goes first so that the loop stops watching the descriptor before it is
        // closed. Nothing may use connection after the delete.
        wl_event_source_remove(connection->source);
        close(fd);
        delete connection;
        return 0;
    }
    connection->pending.append(buffer, size_t(n));
    // One read can hold several commands or part of one. "press\nmove 1" runs press, answers it
    // and leaves "move 1" pending until its newline arrives. The line is erased before it runs, so
    // each is handled once.
    for (std::string::size_type end; (end = connection->pending.find('\n')) != std::string::npos;) {
        const std::string line = connection->pending.substr(0, end);
        connection->pending.erase(0, end + 1);
        const std::string answer = run(*connection->input, line) + "\n";
        if (write(fd, answer.data(), answer.size()) < 0) {
            break;
        }
    }
    return 0;
}

int onConnection(int fd, uint32_t, void* data) {
    auto* input = static_cast<TestInput*>(data);
    // Close-on-exec keeps programs the compositor starts from inheriting the connection, which
    // would hold it open.
    const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        return 0;
    }
    // The source needs the connection as its data pointer, so it is filled in afterwards;
    // onReadable runs only from the event loop, when the field is already set.
    auto* connection = new Connection{input, client, nullptr, {}};
    connection->source =
        wl_event_loop_add_fd(wl_display_get_event_loop(input->compositor->wl_display), client,
                             WL_EVENT_READABLE, onReadable, connection);
    return 0;
}

} // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor* compositor, int*, char**) {
    const char* path = std::getenv("LETTERSUM_WESTON_INPUT");
    // `>=` reserves room for the terminating null, which the strcpy into sun_path below relies on.
    if (path == nullptr || std::strlen(path) >= sizeof(sockaddr_un::sun_path)) {
        return -1;
    }
    auto* input = new TestInput;
    input->compositor = compositor;
    input->path = path;
    weston_seat_init(&input->seat, compositor, "test-seat");
    weston_seat_init_pointer(&input->seat);
    // A null keymap selects the compositor's default one; keyFor's table assumes that it is a US
    // layout.
    weston_seat_init_keyboard(&input->seat, nullptr);

    input->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    // bind fails when the path already exists, so a socket file left by an earlier run has to go
    // first.
    unlink(path);
    if (input->listener < 0 ||
        bind(input->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(input->listener, 4) != 0) {
        return -1;
    }
    input->listening =
        wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), input->listener,
                             WL_EVENT_READABLE, onConnection, input);
    return 0;
}

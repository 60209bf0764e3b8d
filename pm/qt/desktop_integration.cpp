/*
 * Talks to the X server over Qt's own xcb connection to read and change what a window manager
 * knows of a top-level window. Small helpers turn names into atoms, find the root window and read
 * atom lists, each atom or property read waiting for its reply. Requests to a running window
 * manager go as client messages to the root window, while state it does not yet manage is written
 * straight into the window's property. Without an X11 connection these requests do nothing or
 * answer false; whether windows can be placed is judged from the platform name alone.
 */
#include "pm/qt/desktop_integration.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace pm::qt {
namespace {

// Null before the application object exists and under a platform plugin other than X11, so callers
// test it first. The connection stays Qt's and must not be closed here.
xcb_connection_t* x11Connection() {
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create a name it does not know, so getting an atom back says nothing
    // about whether a window manager supports it.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return xcb_setup_roots_iterator(setup).data->root;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property) {
    std::vector<xcb_atom_t> atoms;
    const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // A property that is not set comes back with another type and format 0, so it gives an empty
    // list, just as a failed request does.
    if (reply != nullptr && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four: 12 bytes give 3 atoms. The copy must be
        // made before the reply is freed.
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

bool askWindowManagerRunning(xcb_connection_t* connection) {
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto cookie =
        xcb_get_property(connection, 0, rootOf(connection), check, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool running = reply != nullptr && reply->type == XCB_ATOM_WINDOW &&
                         xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return running;
}

} // namespace

bool windowManagerRunning() {
    // Asked once: the answer costs a round trip to the server, and it is
    // wanted at every move the window manager makes.
    static const bool running = [] {
        // The first call settles the answer for the whole process, so it must come after the
        // application object exists: without a connection, false is what stays.
        xcb_connection_t* connection = x11Connection();
        return connection != nullptr && askWindowManagerRunning(connection);
    }();
    return running;
}

bool startKeyboardMoveByWindowManager(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == nullptr || !window->isWindow() ||
        !windowManagerRunning()) {
        return false;
    }
    const xcb_atom_t moveResize = atom(connection, "_NET_WM_MOVERESIZE");
    const std::vector<xcb_atom_t> supported =
        atomList(connection, rootOf(connection), atom(connection, "_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), moveResize) == supported.end()) {
        return false;
    }
    constexpr uint32_t moveKeyboard = 10; // _NET_WM_MOVERESIZE_MOVE_KEYBOARD
    const QPoint pointer = QCursor::pos();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = moveResize;
    message.data.data32[0] = uint32_t(pointer.x());
    message.data.data32[1] = uint32_t(pointer.y());
    message.data.data32[2] = moveKeyboard;
    message.data.data32[3] = 0; // no button
    message.data.data32[4] = 1; // from a normal application
    // The message goes to the root window with the substructure masks because a window manager
    // listens there, not on the window itself.
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // True means that the request was sent, not that the move has begun.
    return true;
}

bool windowsCanBePlaced() {
    // A prefix test, so that variants such as wayland-egl count too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool desktopMinimizes() {
    return windowManagerRunning() || !windowsCanBePlaced();
}

void setSkippedByTaskList(QWidget* window, bool skip) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == nullptr || !window->isWindow()) {
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");

    // The property is what a window manager reads when the window is
    // mapped (Qt keeps atoms it finds there when it maps the window); once
    // mapped, it belongs to the window manager, if one runs.
    const bool managed = window->isVisible() && windowManagerRunning();
    if (!managed) {
        std::vector<xcb_atom_t> atoms = atomList(connection, id, state);
        // Both atoms are removed first so that a repeated call adds no duplicates, and other
        // states survive the replacement: a list of one other state and skip-taskbar becomes that
        // state plus both skip atoms, or that state alone when skip is false.
        std::erase_if(atoms, [&](xcb_atom_t a) { return a == skipTaskbar || a == skipPager; });
        if (skip) {
            atoms.push_back(skipTaskbar);
            atoms.push_back(skipPager);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    } else {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        message.data.data32[1] = skipTaskbar;
        message.data.data32[2] = skipPager;
        message.data.data32[3] = 1; // from a normal application
        xcb_send_event(connection, 0, rootOf(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

bool isSkippedByTaskList(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == nullptr || !window->isWindow()) {
        return false;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const auto atoms = atomList(connection, id, atom(connection, "_NET_WM_STATE"));
    // For a managed window this changes only once the window manager has acted on the message, not
    // as soon as setSkippedByTaskList returns.
    return std::find(atoms.begin(), atoms.end(), skipTaskbar) != atoms.end();
}

} // namespace pm::qt

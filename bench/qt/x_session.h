// The key-to-pixels driver's view of the X display: one connection that
// notes raw key presses on the root window (XInput 2), damage to chosen
// windows (XDamage, raw rectangles) and the mapping of top-level windows,
// each with the time this program read it; and sends keys (XTest), moves
// the input focus and windows.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

namespace bench {

using Clock = std::chrono::steady_clock;

/// A drawing into a window (or, with no area, a key press): when this
/// program read it, the server's timestamp, and where.
struct Damage {
    Clock::time_point at;
    // Milliseconds of the server's clock, so it compares with the serverTime of another event but
    // not with `at`. It stays 0 for a mapping, because dispatch passes no timestamp for one.
    uint32_t serverTime = 0;
    xcb_rectangle_t area{};
};

// Construction only connects. Call open first and go on only if it returns true: it finds the root
// window and the extension codes by which dispatch tells events apart.
class Display {
public:
    // xcb_connect returns a connection object even on failure, so the error is left for open to
    // report and the destructor can disconnect in either case.
    Display() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(m_c); }
    // The connection has one owner; a copy would disconnect it a second time.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool open(std::string& why) {
        if (xcb_connection_has_error(m_c) != 0) {
            why = "no X display";
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // These three replies belong to xcb's cache for the connection and must not be freed,
        // unlike the version replies below.
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_c, &xcb_input_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(m_c, &xcb_test_id);
        if (damage == nullptr || !damage->present || input == nullptr || !input->present ||
            test == nullptr || !test->present) {
            why = "the display lacks DAMAGE, XInputExtension or XTEST";
            return false;
        }
        // The server assigns extension event codes at run time, so the code is worked out from the
        // extension's base instead of being a constant.
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        m_inputOpcode = input->major_opcode;
        // DAMAGE expects the client to announce its version before its other requests. The answer
        // itself is not needed.
        std::free(
            xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        auto* version =
            xcb_input_xi_query_version_reply(m_c, xcb_input_xi_query_version(m_c, 2, 2), nullptr);
        const bool xi2 = version != nullptr && version->major_version >= 2;
        std::free(version);
        if (!xi2) {
            why = "the display lacks XInput 2";
            return false;
        }
        // The request reads the mask words straight after the head, so `bits` must follow it
        // directly; the 1 in the head counts those 32-bit words.
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        xcb_input_xi_select_events(m_c, m_root, 1, &mask.head);
        // Selected on the root, this reports the mapping of its direct children, which are the
        // top-level windows.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_c);
        return true;
    }

    // Reads events until `deadline`, or until `onEvent` returns true.
    template <typename F>
    bool pumpUntil(Clock::time_point deadline, F&& onEvent) {
        // Queued events are handled before the deadline is looked at, so even a deadline already
        // past drains what has arrived. When onEvent returns true, the events behind that one stay
        // queued for the next call.
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                // Taken before dispatch, so that the handler's own work on this event does not
                // count.
                const Clock::time_point at = Clock::now();
                const bool done = dispatch(event, at, onEvent);
                std::free(event);
                if (done) {
                    return true;
                }
            }
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero() || xcb_connection_has_error(m_c) != 0) {
                return false;
            }
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            // Rounded up, since 0.4 ms cut to 0 would make poll return at once and the loop spin.
            // The wait is capped at one second, so 5000 ms left takes several turns, each checking
            // the connection again.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            poll(&fd, 1, int(std::min<long long>(ms, 1000)));
        }
    }

    xcb_keycode_t keycodeFor(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        // Keycodes lie between 8 and 255, so the count is at most 248 and fits the request's 8-bit
        // field.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (reply != nullptr) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count && found == 0; ++i) {
                // The reply is a flat table with keysyms_per_keycode entries per key. Only a key's
                // first entry, the one without modifiers, is compared: with 7 entries per key, key
                // i is looked up at 7 * i. A keysym found only with Shift gives 0.
                if (syms[i * reply->keysyms_per_keycode] == keysym) {
                    found = xcb_keycode_t(setup->min_keycode + i);
                }
            }
        }
        std::free(reply);
        return found;
    }

    void key(xcb_keycode_t code, bool press) {
        // The time argument is a delay here, so XCB_CURRENT_TIME, which is 0, means at once. A
        // press holds the key down until a call with `press` false.
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }

    void focus(xcb_window_t window) {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    xcb_damage_damage_t watch(xcb_window_t window) {
        const xcb_damage_damage_t damage = xcb_generate_id(m_c);
        // Raw rectangles report each drawing without the damage having to be subtracted in
        // between.
        xcb_damage_create(m_c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_c);
        return damage;
    }

    std::optional<xcb_rectangle_t> geometry(xcb_window_t window) {
        auto* reply = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        if (reply == nullptr) {
            return std::nullopt;
        }
        // The position is relative to the window's parent, which need not be the root.
        const xcb_rectangle_t rect{reply->x, reply->y, reply->width, reply->height};
        std::free(reply);
        return rect;
    }

    void move(xcb_window_t window, int x, int y) {
        // Values must stand in the order of their mask bits, x before y. A negative coordinate
        // survives the cast, as the server reads the low 16 bits as signed: -5 becomes 0xFFFFFFFB
        // and is read as -5.
        const uint32_t values[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(m_c);
    }

    // A request and its reply: the delay of one trip to the server and back,
    // a bound on how late this program can read any event.
    double roundTripMs() {
        const auto start = Clock::now();
        // Any request with a reply would do; this one changes nothing. Events that arrive
        // meanwhile stay queued for pumpUntil.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // What an event means to the driver.
    struct Event {
        enum Kind { Mapped, RawKey, Damaged } kind;
        xcb_window_t window = XCB_NONE;
        Damage damage;
    };

private:
    template <typename F>
    bool dispatch(xcb_generic_event_t* event, Clock::time_point at, F& onEvent) {
        // The top bit only marks events sent by another client, so it is masked off. Types not
        // handled below, errors of unchecked requests among them, end in false and the pump goes
        // on.
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            return onEvent(Event{Event::Mapped, map->window, {at, 0, {}}});
        }
        if (type == m_damageEvent) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            return onEvent(
                Event{Event::Damaged, notify->drawable, {at, notify->timestamp, notify->area}});
        }
        if (type == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            // All extensions share the generic event type, so the opcode has to match before
            // event_type means anything.
            if (generic->extension == m_inputOpcode &&
                generic->event_type == XCB_INPUT_RAW_KEY_PRESS) {
                const auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(event);
                return onEvent(Event{Event::RawKey, XCB_NONE, {at, raw->time, {}}});
            }
        }
        return false;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    uint8_t m_inputOpcode = 0;
};

} // namespace bench

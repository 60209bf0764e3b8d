/*
 * Carries calls and data between the C++ window model and the page's JavaScript. Outgoing calls
 * pass pointers into the module's memory, which the script side decodes before it returns, so a
 * caller's buffer need only live for the call. Incoming text arrives in a malloc'ed UTF-16 buffer
 * that takeUtf16() copies and frees. Events are pulled: pageNextEvent() returns at once, with type
 * None when there is nothing to deliver, and pageWaitForEvent() suspends the caller until an event
 * arrives.
 */
#include "pm/web/page.h"

#include <algorithm>
#include <cstdlib>
#include <emscripten.h>

namespace pm::web {
namespace {

// The page's script (pm/web/js/desktop.js) is globalThis.LettersumPage.
// The bodies are JavaScript, which clang-format would break.
// clang-format off

EM_JS(void, jsDesktopSize, (int* size), {
    const s = LettersumPage.desktopSize();
    HEAP32[size >> 2] = s.width;
    HEAP32[(size >> 2) + 1] = s.height;
});

// The font comes without a length, so it must be null-terminated. A byte address becomes a heap
// index by dividing by the element size, hence >> 3 for doubles: address 64 is HEAPF64[8], and the
// height goes to HEAPF64[9].
EM_JS(void, jsMeasureFont, (const char* font, double* out), {
    const m = LettersumPage.measureFont(UTF8ToString(font));
    HEAPF64[out >> 3] = m.averageWidth;
    HEAPF64[(out >> 3) + 1] = m.height;
});

// The kind comes from a string_view, which need not end in a null, so its length in bytes bounds
// the decoding.
EM_JS(void, jsCreate, (unsigned hwnd, unsigned parent, const char* kind, int kindLength), {
    LettersumPage.create(hwnd, parent, UTF8ToString(kind, kindLength));
});

EM_JS(void, jsSync, (unsigned hwnd, const char* json, int length), {
    LettersumPage.sync(hwnd, JSON.parse(UTF8ToString(json, length)));
});

EM_JS(void, jsSetFieldText, (unsigned hwnd, const char* text, int length, int selMin, int selMax), {
    LettersumPage.setFieldText(hwnd, UTF8ToString(text, length), selMin, selMax);
});

EM_JS(void, jsSwitchEntries, (const char* json, int length), {
    LettersumWindowList.setEntries(JSON.parse(UTF8ToString(json, length)));
});

EM_JS(void, jsDestroy, (unsigned hwnd), { LettersumPage.destroy(hwnd); });

EM_JS(void, jsFocus, (unsigned hwnd), { LettersumPage.focus(hwnd); });

// Writes type, hwnd, a, b, c, a malloc'ed UTF-16 copy of the text and its
// length into record[0..6].
EM_JS(void, jsNextEvent, (int* record), {
    const e = LettersumPage.takeEvent();
    const r = record >> 2;
    HEAP32[r] = e ? e.type : 0;
    if (!e) {
        // The other slots keep the zeros of the caller's array; no text was allocated, so there is
        // nothing to free.
        return;
    }
    HEAP32[r + 1] = e.hwnd | 0;
    HEAP32[r + 2] = e.a | 0;
    HEAP32[r + 3] = e.b | 0;
    HEAP32[r + 4] = e.c | 0;
    const text = e.text || "";
    const p = text.length ? _malloc(text.length * 2) : 0;
    for (let i = 0; i < text.length; ++i) {
        HEAPU16[(p >> 1) + i] = text.charCodeAt(i);
    }
    HEAP32[r + 5] = p;
    HEAP32[r + 6] = text.length;
});

// The C++ stack is suspended while the promise is pending, which lets the browser go on handling
// its own events; a busy loop would block the very input being waited for.
EM_ASYNC_JS(void, jsWaitForEvent, (), { await LettersumPage.eventArrived(); });

EM_JS(int, jsCompose, (const char16_t* text, int length, char16_t** out), {
    let s = "";
    for (let i = 0; i < length; ++i) {
        s += String.fromCharCode(HEAPU16[(text >> 1) + i]);
    }
    const composed = s.normalize("NFC");
    const p = composed.length ? _malloc(composed.length * 2) : 0;
    for (let i = 0; i < composed.length; ++i) {
        HEAPU16[(p >> 1) + i] = composed.charCodeAt(i);
    }
    HEAP32[out >> 2] = p;
    return composed.length;
});

// clang-format on

std::u16string takeUtf16(char16_t* data, int length) {
    // Empty text arrives as a null pointer with length 0; the literal gives the constructor a
    // valid pointer, and free() accepts null.
    std::u16string text(data != nullptr ? data : u"", std::size_t(length));
    std::free(data);
    return text;
}

} // namespace

PageSize pageDesktopSize() {
    int size[2] = {0, 0};
    jsDesktopSize(size);
    return {size[0], size[1]};
}

FontMeasure pageMeasureFont(const std::string& cssFont) {
    double out[2] = {0, 0};
    jsMeasureFont(cssFont.c_str(), out);
    return {out[0], out[1]};
}

void pageCreate(unsigned hwnd, unsigned parent, std::string_view kind) {
    jsCreate(hwnd, parent, kind.data(), int(kind.size()));
}

void pageSync(unsigned hwnd, const std::string& json) {
    jsSync(hwnd, json.data(), int(json.size()));
}

void pageSetFieldText(unsigned hwnd, std::string_view utf8, int selMin, int selMax) {
    jsSetFieldText(hwnd, utf8.data(), int(utf8.size()), selMin, selMax);
}

void pageSwitchEntries(const std::string& json) {
    jsSwitchEntries(json.data(), int(json.size()));
}

void pageDestroy(unsigned hwnd) {
    jsDestroy(hwnd);
}

void pageFocus(unsigned hwnd) {
    jsFocus(hwnd);
}

PageEvent pageNextEvent() {
    int record[7] = {};
    jsNextEvent(record);
    PageEvent event;
    event.type = static_cast<EventType>(record[0]);
    if (event.type == EventType::None) {
        return event;
    }
    event.hwnd = unsigned(record[1]);
    event.a = record[2];
    event.b = record[3];
    event.c = record[4];
    // The buffer's address travelled as an int in the record; takeUtf16() takes over ownership.
    event.text = takeUtf16(reinterpret_cast<char16_t*>(record[5]), record[6]);
    return event;
}

void pageWaitForEvent() {
    jsWaitForEvent();
}

std::u16string pageComposeNfc(std::u16string_view text) {
    // Below U+0300 (the first combining mark) every character is its own
    // canonical composition and composes with nothing before it: typed
    // Latin text needs no trip to the browser's tables.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x300; })) {
        return std::u16string(text);
    }
    char16_t* out = nullptr;
    // The result can be shorter than the input: "e" followed by U+0301 goes in with length 2 and
    // comes back as the single U+00E9, length 1.
    const int length = jsCompose(text.data(), int(text.size()), &out);
    return takeUtf16(out, length);
}

} // namespace pm::web

/*
 * Turns the window model into the JSON and CSS strings the page's views take. describeWindow
 * writes the keys shared by the window kinds, then a switch adds those of the one at hand; it
 * takes the view from viewKind, the font from fontOf and cssFontFor, and nested content from the
 * menu and help helpers. Model text is converted from the process code page to UTF-8 before it is
 * escaped. Nothing here changes the model, and parents are looked up by handle at each call.
 */
#include "pm/web/window_description.h"

#include "pm/dos/codepage.h"
#include "pm/help/help_library.h"
#include "pm/help/help_manager.h"
#include "pm/win/menu_model.h"
#include "pm/win/switch_list.h"
#include "pm/win/window.h"

#include <algorithm>
#include <charconv>

namespace pm::web {
namespace {

// A small JSON writer: one object, keys in the order written.
class JsonObject {
public:
    JsonObject() : m_text("{") {}

    JsonObject& number(const char* key, long long value) {
        start(key);
        m_text += std::to_string(value);
        return *this;
    }
    JsonObject& boolean(const char* key, bool value) {
        start(key);
        m_text += value ? "true" : "false";
        return *this;
    }
    // `text` is UTF-8.
    JsonObject& string(const char* key, std::string_view text) {
        start(key);
        appendString(m_text, text);
        return *this;
    }
    // The value goes in unescaped, so it must already be valid JSON, such as the array from
    // menuItemsJson.
    JsonObject& raw(const char* key, std::string_view json) {
        start(key);
        m_text += json;
        return *this;
    }
    // The closing brace goes on the returned copy only; m_text itself stays open.
    std::string done() { return m_text + "}"; }

    static void appendString(std::string& out, std::string_view text) {
        out += '"';
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
        out += '"';
    }

private:
    void start(const char* key) {
        // More than the opening brace means a member is already there, so a comma is due.
        if (m_text.size() > 1) {
            m_text += ',';
        }
        appendString(m_text, key);
        m_text += ':';
    }
    std::string m_text;
};

bool isFrameControl(const Window& window) {
    const Window* parent = findWindow(window.parent);
    return parent != nullptr && parent->kind == WindowKind::Frame;
}

// A window without a menu gives an empty array. An item without a mnemonic gets the index -1.
std::string menuItemsJson(const Window& window) {
    std::string out = "[";
    if (window.menu != nullptr) {
        for (const MenuItem& item : window.menu->items()) {
            if (out.size() > 1) {
                out += ',';
            }
            const MnemonicText text = parseMnemonic(item.text);
            out += JsonObject()
                       .number("id", item.id)
                       .string("text", utf8FromProcessCp(text.display))
                       .number("mnemonic", text.mnemonicIndex == std::string::npos
                                               ? -1
                                               : static_cast<long long>(text.mnemonicIndex))
                       .boolean("separator", (item.style & MIS_SEPARATOR) != 0)
                       .boolean("disabled", (item.attribute & MIA_DISABLED) != 0)
                       .done();
        }
    }
    return out + "]";
}

// Quotes are left as they are, which suits text between tags but not attribute values;
// helpPanelHtml puts the result between tags only.
std::string escapedHtml(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The panel as the Qt host shows it: its title, then paragraphs and lists.
std::string helpPanelHtml(const HelpPanel& panel) {
    std::string html = "<h2>" + escapedHtml(utf8FromProcessCp(panel.title)) + "</h2>";
    // Tracks whether a list is open. The first item of a run opens it and the next block that is
    // not an item closes it, so paragraph, item, item, paragraph gives one list of two items
    // between two paragraphs.
    bool inList = false;
    for (const HelpBlock& block : panel.blocks) {
        const bool item = block.kind == HelpBlockKind::ListItem;
        if (item && !inList) {
            html += "<ul>";
        } else if (!item && inList) {
            html += "</ul>";
        }
        inList = item;
        html += item ? "<li>" : "<p>";
        for (const HelpSpan& span : block.spans) {
            const std::string text = escapedHtml(utf8FromProcessCp(span.text));
            html += span.emphasis ? "<em>" + text + "</em>" : text;
        }
        html += item ? "</li>" : "</p>";
    }
    // A list that ends the panel has no later block to close it.
    if (inList) {
        html += "</ul>";
    }
    return html;
}

// Tildes mark mnemonics on buttons and on statics that ask for them.
std::string shownText(const Window& window) {
    const bool mnemonic = window.kind == WindowKind::Button ||
                          (window.kind == WindowKind::Static && (window.style & DT_MNEMONIC) != 0);
    return mnemonic ? displayText(window.text) : window.text;
}

// The classic dialog font.
constexpr std::string_view kDefaultDialogFont = "9.WarpSans";

// The word must follow a space, so "Helv Bold" ends with Bold, while a face named just "Bold" does
// not match and keeps its name.
bool endsWithWord(std::string_view text, std::string_view word) {
    return text.size() > word.size() && text.substr(text.size() - word.size()) == word &&
           text[text.size() - word.size() - 1] == ' ';
}

// The font a window's text is drawn in: its own, or its nearest ancestor's.
std::string_view fontOf(const Window& window) {
    // The result may view a string the window holds, so it should be used before the model
    // changes.
    for (const Window* w = &window; w != nullptr; w = findWindow(w->parent)) {
        if (!w->presParams.fontNameSize.empty()) {
            return w->presParams.fontNameSize;
        }
    }
    return kDefaultDialogFont;
}

} // namespace

std::string cssFontFor(std::string_view fontNameSize) {
    if (fontNameSize.empty()) {
        fontNameSize = kDefaultDialogFont;
    }
    // This value stands when the name does not start with a number, since from_chars then leaves
    // it alone. Without a dot, the min below keeps the parsed range inside the string and the face
    // is empty.
    int points = 9;
    const std::size_t dot = fontNameSize.find('.');
    std::from_chars(fontNameSize.data(), fontNameSize.data() + std::min(dot, fontNameSize.size()),
                    points);
    points = std::clamp(points, 4, 72);
    std::string_view face = dot == std::string_view::npos ? "" : fontNameSize.substr(dot + 1);
    std::string style;
    // Style words are stripped from the end until a pass finds none, so their order does not
    // matter. "Helv Bold Italic" loses Italic in the first pass and Bold in the second, which
    // leaves "Helv" and the style "italic bold ".
    for (bool found = true; found;) {
        found = false;
        for (const std::string_view word : {"Bold", "Italic"}) {
            if (endsWithWord(face, word)) {
                style += word == "Bold" ? "bold " : "italic ";
                face.remove_suffix(word.size() + 1);
                found = true;
            }
        }
    }
    // The face is compared after its style words are gone, so "Courier Bold" still counts as
    // Courier. A face not named here, or an empty one, gets the sans-serif families.
    const bool mono = face == "Courier" || face == "System Monospaced";
    const bool serif = face == "Tms Rmn" || face == "Times New Roman" || face == "Times";
    // Points at the page's 96 pels per inch.
    const int pixels = (points * 96 + 36) / 72;
    const char* families = mono    ? "\"Liberation Mono\", \"DejaVu Sans Mono\", monospace"
                           : serif ? "\"Liberation Serif\", \"DejaVu Serif\", serif"
                                   : "\"Liberation Sans\", Arial, \"DejaVu Sans\", sans-serif";
    // Adding 36, half the divisor, rounded the size to the nearest pixel: 9 points give 900 / 72 =
    // 12 and 8 points give 804 / 72 = 11.
    return style + std::to_string(pixels) + "px " + families;
}

const char* viewKind(const Window& window) {
    switch (window.kind) {
    case WindowKind::Frame:
        return "frame";
    case WindowKind::TitleBar:
        return "titlebar";
    case WindowKind::Menu:
        // The id alone does not make a system menu: the window must also be a frame's child. Other
        // menus are shown as pull-downs.
        return isFrameControl(window) && window.id == FID_SYSMENU ? "sysmenu" : "pulldown";
    case WindowKind::MinMax:
        return "minmax";
    case WindowKind::Static: {
        const Window* frame = findWindow(window.parent);
        // Both the static's id and its frame's id must match. The test comes before the style is
        // looked at, so help text wins over the group box and icon cases.
        if (window.id == kHelpTextId && frame != nullptr && frame->kind == WindowKind::Frame &&
            frame->id == kHelpWindowId) {
            return "helptext";
        }
        // The mask drops the higher style bits, such as DT_MNEMONIC, which would otherwise keep an
        // SS_ value from matching.
        switch (window.style & 0x7Fu) {
        case SS_GROUPBOX:
            return "groupbox";
        case SS_ICON:
            return "icon";
        default:
            return "static";
        }
    }
    case WindowKind::EntryField:
        return "entry";
    case WindowKind::Button:
        return "button";
    }
    return "static";
}

std::string describeSwitchEntries() {
    std::string out = "[";
    for (const SwitchEntry& entry : switchEntries()) {
        if (out.size() > 1) {
            out += ',';
        }
        out += JsonObject()
                   .number("handle", entry.handle)
                   .number("hwnd", entry.control.hwnd)
                   .string("title", utf8FromProcessCp(entry.title()))
                   .boolean("visible", (entry.control.uchVisibility & SWL_INVISIBLE) == 0)
                   .boolean("grayed", (entry.control.uchVisibility & SWL_GRAYED) != 0)
                   .done();
    }
    return out + "]";
}

std::string describeWindow(const Window& window, LONG screenHeight) {
    // Used when no parent window is found; the caller passes the height of the screen.
    LONG parentHeight = screenHeight;
    if (const Window* parent = findWindow(window.parent)) {
        parentHeight = parent->cy;
    }
    JsonObject json;
    // The model measures y upwards from the parent's lower edge, the page downwards from its upper
    // edge. In a parent 200 high, a window with y 30 and height 50 gets top 200 - (30 + 50) = 120.
    json.string("kind", viewKind(window))
        .number("id", window.id)
        .number("style", window.style)
        .number("left", window.x)
        .number("top", parentHeight - (window.y + window.cy))
        .number("width", window.cx)
        .number("height", window.cy)
        .boolean("visible", window.isVisibleSelf())
        .boolean("enabled", window.isEnabledSelf())
        .string("text", utf8FromProcessCp(shownText(window)))
        .string("font", cssFontFor(fontOf(window)));
    // The nearest window up the parent chain with a foreground colour supplies it, cut to its low
    // 24 bits. When none has one, the key is left out.
    for (const Window* w = &window; w != nullptr; w = findWindow(w->parent)) {
        if (w->presParams.foregroundColor) {
            json.number("color", *w->presParams.foregroundColor & 0xFFFFFF);
            break;
        }
    }
    switch (window.kind) {
    case WindowKind::Frame:
        json.boolean("active", window.frame.active)
            .boolean("minimized", window.isMinimized())
            .boolean("dialog", window.frame.dialog.isDialog);
        break;
    case WindowKind::TitleBar:
        // The title and activation are read from the frame, so the bar needs a new description
        // when the frame's change.
        if (const Window* frame = findWindow(window.parent)) {
            json.string("title", utf8FromProcessCp(frame->text))
                .boolean("active", frame->frame.active);
        }
        break;
    case WindowKind::Menu:
    case WindowKind::MinMax:
        json.raw("items", menuItemsJson(window));
        break;
    case WindowKind::EntryField:
        json.boolean("readOnly", window.isReadOnly())
            .number("limit", window.entry.limit)
            .number("selMin", window.entry.selMin)
            .number("selMax", window.entry.selMax);
        break;
    case WindowKind::Button:
        json.boolean("isDefault", window.isDefaultButton());
        break;
    case WindowKind::Static:
        // Only a static with a help panel gets this key. Its text is escaped twice: for HTML in
        // helpPanelHtml, then for JSON by the writer.
        if (const HelpPanel* panel = helpPanelForWindow(window.hwnd)) {
            json.string("html", helpPanelHtml(*panel));
        }
        json.number("systemIcon", static_cast<int>(window.staticData.systemIcon));
        break;
    }
    return json.done();
}

} // namespace pm::web

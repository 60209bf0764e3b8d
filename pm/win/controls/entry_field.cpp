/*
 * The entry field's window procedure and the editing behind it. entryFieldProc hands keys to
 * character, and text, paste and selection requests to helpers that check the field and change the
 * model. New text is cut to the limit and the selection clamped to the text before the host is
 * told; the owner then gets EN_CHANGE through WM_CONTROL. Positions are byte offsets into the
 * text, stored as USHORT.
 */
#include "pm/win/controls/entry_field.h"

#include "pm/win/class_messages.h"
#include "pm/win/message_queue.h"
#include "pm/win/window_class.h"
#include "pm/win/window_tree.h"

#include <algorithm>

namespace pm {

namespace {

// The owner finds the field's id in the low half of mp1, the notification code in the high half
// and the field's handle in mp2.
void notifyOwner(const Window& field, USHORT code) {
    sendMessage(field.owner, WM_CONTROL, MPFROM2SHORT(field.id, code), MPFROMHWND(field.hwnd));
}

void clampSelection(Window& field) {
    // The length is capped before the cast, which would otherwise wrap: 0x10000 would become 0.
    const auto size = static_cast<USHORT>(std::min<std::size_t>(field.text.size(), 0xFFFF));
    field.entry.selMin = std::min(field.entry.selMin, size);
    field.entry.selMax = std::min(field.entry.selMax, size);
}

/// Stores a new text and cursor; the host hears of it, the owner gets
/// EN_CHANGE (after the model is consistent, since the owner reads it).
void commitText(HWND hwnd, std::string text, std::size_t cursor) {
    Window* field = findWindow(hwnd);
    field->text = std::move(text);
    field->entry.selMin = field->entry.selMax = static_cast<USHORT>(cursor);
    clampSelection(*field);
    // Stays set until EM_QUERYCHANGED reads it.
    field->entry.changed = true;
    notifyChanged(hwnd, Change::Text | Change::Selection);
    notifyOwner(*field, EN_CHANGE);
}

// The stored ends may be in either order. The pair returned is ordered and lies within the text,
// as replace and erase need: a start past the end would make them throw.
std::pair<std::size_t, std::size_t> selection(const Window& field) {
    const std::size_t a = std::min(field.entry.selMin, field.entry.selMax);
    const std::size_t b = std::max(field.entry.selMin, field.entry.selMax);
    return {std::min(a, field.text.size()), std::min(b, field.text.size())};
}

/// Replaces the selection with `insert`, cut to the room the limit leaves.
/// `whole`: insert all of it or nothing (a typed character).
bool replaceSelection(HWND hwnd, std::string_view insert, bool whole) {
    Window* field = findWindow(hwnd);
    const auto [from, to] = selection(*field);
    const std::size_t kept = field->text.size() - (to - from);
    // The comparison keeps the unsigned subtraction from wrapping when the kept text is already
    // longer than the limit, as after EM_SETTEXTLIMIT lowers it. With limit 10 and 3 of 8 bytes
    // selected, 5 are kept and there is room for 5.
    const std::size_t room = field->entry.limit > kept ? field->entry.limit - kept : 0;
    if (insert.size() > room) {
        if (whole) {
            return false;
        }
        insert = insert.substr(0, room);
    }
    // Nothing to insert and nothing selected leaves the text as it is, so no EN_CHANGE is sent.
    // With a selection, an empty insert still deletes it.
    if (insert.empty() && from == to) {
        return false;
    }
    std::string text = field->text;
    text.replace(from, to - from, insert);
    commitText(hwnd, std::move(text), from + insert.size());
    return true;
}

bool deleteAtCursor(HWND hwnd, bool backward) {
    Window* field = findWindow(hwnd);
    auto [from, to] = selection(*field);
    // A selection is deleted whichever key was pressed. Without one the range grows by one byte:
    // in "abc" with the cursor at 1, Backspace erases a and Delete erases b. At the edge of the
    // text there is nothing to erase.
    if (from == to) {
        if (backward && from > 0) {
            --from;
        } else if (!backward && to < field->text.size()) {
            ++to;
        } else {
            return false;
        }
    }
    std::string text = field->text;
    text.erase(from, to - from);
    commitText(hwnd, std::move(text), from);
    return true;
}

// Steps from selMax and drops the selection: with 2 to 5 selected, a step of -1 puts the cursor at
// 4. The sum is signed, so a step left from 0 clamps to 0 instead of wrapping.
void moveCursor(HWND hwnd, int step) {
    Window* field = findWindow(hwnd);
    const LONG cursor = std::clamp<LONG>(static_cast<LONG>(field->entry.selMax) + step, 0,
                                         static_cast<LONG>(field->text.size()));
    field->entry.selMin = field->entry.selMax = static_cast<USHORT>(cursor);
    notifyChanged(hwnd, Change::Selection);
}

MRESULT character(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    Window* field = findWindow(hwnd);
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT ch = SHORT1FROMMP(mp2);
    const USHORT vk = SHORT2FROMMP(mp2);
    // Releases go to default processing, so a key press acts once.
    if ((flags & KC_KEYUP) != 0) {
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
    const bool editable = !field->isReadOnly();
    if ((flags & KC_VIRTUALKEY) != 0) {
        switch (vk) {
        case VK_BACKSPACE:
        case VK_DELETE:
            if (editable) {
                deleteAtCursor(hwnd, vk == VK_BACKSPACE);
            }
            // TRUE even when the field is read-only or nothing was erased, so the key does not go
            // on to default processing.
            return MRFROMLONG(TRUE);
        case VK_LEFT:
        case VK_RIGHT:
            moveCursor(hwnd, vk == VK_LEFT ? -1 : 1);
            return MRFROMLONG(TRUE);
        default:
            break;
        }
    }
    // A virtual key not handled above can still be typed text if KC_CHAR is set too. Ctrl and Alt
    // combinations, control codes and 0x7F go to default processing, as do codes above 0xFF, which
    // would not fit the single byte inserted.
    const bool printable = (flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 &&
                           ch >= 0x20 && ch <= 0xFF && ch != 0x7F;
    if (printable) {
        if (editable) {
            const char c = static_cast<char>(ch);
            replaceSelection(hwnd, std::string_view(&c, 1), true);
        }
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// Declared here because userEditEntryField calls it ahead of its definition.
bool setEntryFieldSelection(HWND hwnd, USHORT selMin, USHORT selMax);

void initEntryField(Window& field, const void* ctlData) {
    field.entry = EntryFieldData{};
    if (ctlData != nullptr) {
        const auto* data = static_cast<const ENTRYFDATA*>(ctlData);
        // cb says how many bytes of the structure the caller supplied: 4 reach the limit, 8 the
        // selection as well. Members beyond cb are not read and keep their defaults.
        if (data->cb >= 4) {
            field.entry.limit = data->cchEditLimit;
        }
        if (data->cb >= 8) {
            field.entry.selMin = data->ichMinSel;
            field.entry.selMax = data->ichMaxSel;
        }
    }
    // The text is cut before the selection is clamped, since the clamp goes by the text's length.
    if (field.text.size() > field.entry.limit) {
        field.text.resize(field.entry.limit);
    }
    clampSelection(field);
}

// Works on a read-only field too, unlike the user's edits below. The cursor ends up behind the
// text that was kept.
bool setEntryFieldText(HWND hwnd, std::string_view text, bool notify) {
    Window* field = findWindow(hwnd);
    if (field == nullptr || field->kind != WindowKind::EntryField) {
        return false;
    }
    std::string cut(text.substr(0, field->entry.limit));
    const std::size_t cursor = cut.size();
    if (!notify) {
        field->text = std::move(cut);
        field->entry.selMin = field->entry.selMax = static_cast<USHORT>(cursor);
        notifyChanged(hwnd, Change::Text | Change::Selection);
        return true;
    }
    commitText(hwnd, std::move(cut), cursor);
    return true;
}

bool userEditEntryField(HWND hwnd, std::string_view text, USHORT selMin, USHORT selMax) {
    Window* field = findWindow(hwnd);
    if (field == nullptr || field->kind != WindowKind::EntryField || field->isReadOnly()) {
        return false;
    }
    std::string cut(text.substr(0, field->entry.limit));
    // The same text means only the cursor moved, so the changed flag stays as it was and no
    // EN_CHANGE is sent. An edit that the limit cuts back to the old text also ends here: with
    // limit 3 and text "abc", an edit to "abcd" counts as a move.
    if (cut == field->text) {
        return setEntryFieldSelection(hwnd, selMin, selMax);
    }
    field->text = std::move(cut);
    field->entry.selMin = selMin;
    field->entry.selMax = selMax;
    // The caller's positions refer to the text before the cut and may lie past its new end.
    clampSelection(*field);
    field->entry.changed = true;
    notifyChanged(hwnd, Change::Text | Change::Selection);
    notifyOwner(*field, EN_CHANGE);
    return true;
}

bool userPasteEntryField(HWND hwnd, std::string_view text) {
    Window* field = findWindow(hwnd);
    if (field == nullptr || field->kind != WindowKind::EntryField || field->isReadOnly()) {
        return false;
    }
    // A paste takes as much as fits, where a typed character is inserted whole or not at all.
    return replaceSelection(hwnd, text, false);
}

bool setEntryFieldSelection(HWND hwnd, USHORT selMin, USHORT selMax) {
    Window* field = findWindow(hwnd);
    if (field == nullptr || field->kind != WindowKind::EntryField) {
        return false;
    }
    field->entry.selMin = selMin;
    field->entry.selMax = selMax;
    clampSelection(*field);
    notifyChanged(hwnd, Change::Selection);
    return true;
}

} // namespace

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* field = findWindow(hwnd);
    if (field == nullptr) {
        return nullptr;
    }
    switch (msg) {
    case WM_CHAR:
        return character(hwnd, mp1, mp2);
    case WM_SETFOCUS:
        notifyOwner(*field, LONGFROMMP(mp2) != FALSE ? EN_SETFOCUS : EN_KILLFOCUS);
        return nullptr;
    case EM_SETTEXTLIMIT:
        field->entry.limit = SHORT1FROMMP(mp1);
        return MRFROMLONG(TRUE);
    case EM_QUERYSEL:
        return MRFROM2SHORT(field->entry.selMin, field->entry.selMax);
    case EM_SETSEL:
        return MRFROMLONG(setEntryFieldSelection(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)));
    case EM_QUERYCHANGED: {
        // Reading clears the flag, so a second query with no edit in between answers FALSE.
        const bool changed = field->entry.changed;
        field->entry.changed = false;
        return MRFROMLONG(changed ? TRUE : FALSE);
    }
    case EM_QUERYREADONLY:
        return MRFROMLONG(field->isReadOnly() ? TRUE : FALSE);
    case EM_SETREADONLY: {
        // Taken before the style changes, because the answer is the former state.
        const bool wasReadOnly = field->isReadOnly();
        field->style =
            LONGFROMMP(mp1) != FALSE ? (field->style | ES_READONLY) : (field->style & ~ES_READONLY);
        notifyChanged(hwnd, Change::Style);
        return MRFROMLONG(wasReadOnly ? TRUE : FALSE);
    }
    case kClassSetText:
        // mp1 points at the sender's own string_view. The text is copied into the field, so it
        // need only last for the call.
        return MRFROMLONG(
            setEntryFieldText(hwnd, *static_cast<const std::string_view*>(PVOIDFROMMP(mp1)), true));
    case kClassUserEdit: {
        const auto* edit = static_cast<const EntryFieldEdit*>(PVOIDFROMMP(mp1));
        return MRFROMLONG(userEditEntryField(hwnd, edit->text, edit->selMin, edit->selMax));
    }
    case kClassUserPaste:
        return MRFROMLONG(
            userPasteEntryField(hwnd, *static_cast<const std::string_view*>(PVOIDFROMMP(mp1))));
    case kClassUserSelect:
        return MRFROMLONG(setEntryFieldSelection(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)));
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void registerEntryFieldClass() {
    registerWindowClass({WC_ENTRYFIELD, WindowKind::EntryField, entryFieldProc, initEntryField});
}

} // namespace pm

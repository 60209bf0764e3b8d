/*
 * Serves help requests from application windows with panels of a help library.
 * WinCreateHelpInstance makes an invisible window that stands for the instance, loads the library
 * and the help table, and installs handleHelpRequest; WinAssociateHelpInstance then ties
 * application windows to it. A request climbs from its window to an associated instance, picks a
 * panel through the table and ends in showPanel, while HM_DISPLAY_HELP names the panel directly.
 * Both maps live in state(), and forgetInstance takes an instance out of them, removing the
 * handler along with the last one.
 */
#include "pm/help/help_manager.h"

#include "pm/dos/codepage.h"
#include "pm/dos/executable.h"
#include "pm/dos/file_lookup.h"
#include "pm/res/resource.h"
#include "pm/win/controls/frame.h"
#include "pm/win/help_request.h"
#include "pm/win/window.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace pm {
namespace {

namespace fs = std::filesystem;

constexpr ULONG kHelpFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr LONG kHelpWindowCx = 480;
constexpr LONG kHelpWindowCy = 360;
constexpr LONG kTextMargin = 6;

// One help instance and the help window it may have open. A returnCode other than HMERR_NO_ERROR
// leaves the object in place but unable to show panels or be associated. The library can be
// present even then, when only the table failed, so users of the instance test both.
struct HelpInstance {
    HWND hwnd = NULLHANDLE;
    ULONG returnCode = HMERR_NO_ERROR;
    std::optional<HelpLibrary> library;
    const HelpTable* table = nullptr; // none: panels by id only
    std::string windowTitle;
    bool showPanelId = false;
    HWND helpWindow = NULLHANDLE;
    // A copy, because a notice panel belongs to no library. It is emptied when the help window
    // goes.
    HelpPanel shownPanel;
};

struct HelpManagerState {
    // The map owns the instances; pointers from findInstance hold until forgetInstance erases the
    // entry.
    std::map<HWND, std::unique_ptr<HelpInstance>> instances;
    std::map<HWND, HWND> associations; // application window -> instance
};

HelpManagerState& state() {
    static HelpManagerState s;
    return s;
}

HelpInstance* findInstance(HWND hwnd) {
    auto& instances = state().instances;
    const auto it = instances.find(hwnd);
    return it == instances.end() ? nullptr : it->second.get();
}

HelpInstance* instanceOfHelpWindow(HWND hwnd) {
    for (auto& [handle, instance] : state().instances) {
        // The test for NULLHANDLE keeps a null argument from matching an instance that has no help
        // window open.
        if (instance->helpWindow != NULLHANDLE && instance->helpWindow == hwnd)
            return instance.get();
    }
    return nullptr;
}

// ------------------------------------------------------------ the library

std::optional<fs::path> findLibrary(const std::string& name) {
    // A name with a slash is taken as a path as it stands, with no search and no test that it
    // exists; readHelpLibrary reports a missing file.
    if (name.find('/') != std::string::npos)
        return fs::path(name);
    // The file of that name, or one whose name differs only in case: beside
    // the program first, then in the current directory.
    if (const std::string executable = executablePath(); !executable.empty()) {
        if (auto found = fileNamedIgnoringCase(fs::path(executable).parent_path(), name))
            return found;
    }
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return ec ? std::nullopt : fileNamedIgnoringCase(current, name);
}

// The help table a HELPINIT names: 0xFFFF in the high word marks a resource
// id. Tables in memory and tables of other modules do not exist here.
ULONG resolveHelpTable(const HELPINIT& init, const HelpTable*& table) {
    const auto value = reinterpret_cast<std::uintptr_t>(init.phtHelpTable);
    table = nullptr;
    if (value == 0)
        return HMERR_NO_ERROR;
    // The pointer is read as a number: 0xFFFF0064 passes and names table 0x64, that is 100. Bits
    // set above the low 32 make the comparison fail too.
    if ((value >> 16) != 0xFFFF || init.hmodHelpTableModule != NULLHANDLE)
        return HMERR_NO_HELP_TABLE;
    table = findHelpTable(LOUSHORT(static_cast<ULONG>(value)));
    if (table == nullptr)
        return HMERR_NO_HELP_TABLE;
    // Subtables are looked up now so that a missing one shows in the return code at creation, not
    // at a later request. An id of 0 means that the row has none.
    for (const HelpTableRow& row : table->rows) {
        if (row.idSubtable != 0 && findHelpSubtable(row.idSubtable) == nullptr)
            return HMERR_NO_HELP_TABLE;
    }
    return HMERR_NO_ERROR;
}

// -------------------------------------------------------- the help window

HelpPanel noticePanel(std::string text) {
    // Id 0 lies outside the range a library accepts, so windowText never puts a number before this
    // title.
    return {0, "Help not available", {{HelpBlockKind::Paragraph, {{std::move(text), false}}}}};
}

std::string windowText(const HelpInstance& instance, const HelpPanel& panel) {
    // The number goes into a copy, leaving the stored title as it was: panel 12 titled "Printing"
    // appears as "12  Printing".
    HelpPanel shown = panel;
    if (instance.showPanelId && panel.id != 0)
        shown.title = std::to_string(panel.id) + "  " + panel.title;
    return processCpFromUtf8(plainPanelText(shown));
}

// Takes the place of the frame's procedure for the help window and hands on to frameProc whatever
// it does not finish itself.
MRESULT helpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CHAR: {
        const USHORT flags = SHORT1FROMMP(mp1);
        // Virtual keys only, and on the press: without the KC_KEYUP test the release would act a
        // second time.
        const bool keyDown = (flags & KC_VIRTUALKEY) != 0 && (flags & KC_KEYUP) == 0;
        // Esc closes the help window; Shift+Esc opens its system menu.
        if (keyDown && (flags & KC_SHIFT) == 0 && SHORT2FROMMP(mp2) == VK_ESC) {
            WinDestroyWindow(hwnd);
            return MRFROMLONG(TRUE);
        }
        // The text is the window's one tab stop: Tab and Shift+Tab reach it.
        if (keyDown && (SHORT2FROMMP(mp2) == VK_TAB || SHORT2FROMMP(mp2) == VK_BACKTAB)) {
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kHelpTextId));
            return MRFROMLONG(TRUE);
        }
        break;
    }
    case WM_CLOSE: // the system menu's Close
        WinDestroyWindow(hwnd);
        return nullptr;
    case WM_HELP: // help for the help window itself: there is none
        return nullptr;
    case WM_DESTROY:
        // However the window was closed, the instance must drop the handle here, so that the next
        // showPanel builds a new window. The message then goes on to frameProc for the frame's own
        // work.
        if (HelpInstance* instance = instanceOfHelpWindow(hwnd)) {
            instance->helpWindow = NULLHANDLE;
            instance->shownPanel = {};
        }
        break;
    default:
        break;
    }
    return frameProc(hwnd, msg, mp1, mp2);
}

// The help window belongs to the application window the instance serves:
// it is owned by that window's frame, so the desktop keeps it with the
// program. None while the instance serves no window.
HWND applicationWindowOf(const HelpInstance& instance) {
    // Several windows may share an instance; the first in handle order that still exists decides.
    // The lookup is needed because an association is not proof that its window is still there.
    for (const auto& [app, helpInstance] : state().associations) {
        if (helpInstance == instance.hwnd && findWindow(app) != nullptr) {
            return topLevelOf(app);
        }
    }
    return NULLHANDLE;
}

// Reuses the open help window or builds one. The panel is copied into the instance first, so that
// helpPanelForWindow reports the same panel as the text on the screen.
void showPanel(HelpInstance& instance, const HelpPanel& panel) {
    instance.shownPanel = panel;
    const std::string text = windowText(instance, panel);
    if (instance.helpWindow != NULLHANDLE && findWindow(instance.helpWindow) != nullptr) {
        const HWND textWindow = WinWindowFromID(instance.helpWindow, kHelpTextId);
        WinSetWindowText(textWindow, text.c_str());
        // The zeros are not used: without SWP_MOVE and SWP_SIZE the window keeps the place and
        // size it has, and is only shown, raised and activated.
        WinSetWindowPos(instance.helpWindow, HWND_TOP, 0, 0, 0, 0,
                        SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, textWindow);
        return;
    }
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Centres the window: a screen 1024 wide gives (1024 - 480) / 2 = 272. On a screen narrower
    // than the window the negative result becomes 0.
    const LONG x = std::max<LONG>(0, (screenCx - kHelpWindowCx) / 2);
    const LONG y = std::max<LONG>(0, (screenCy - kHelpWindowCy) / 2);
    ULONG flags = kHelpFrameFlags;
    // Created without WS_VISIBLE, so the frame does not appear before its text window exists; the
    // SWP_SHOW further down reveals both.
    const HWND frame = WinCreateWindow(
        HWND_DESKTOP, WC_FRAME, instance.windowTitle.c_str(), FS_DLGBORDER, x, y, kHelpWindowCx,
        kHelpWindowCy, applicationWindowOf(instance), HWND_TOP, kHelpWindowId, &flags, nullptr);
    Window* window = findWindow(frame);
    if (window == nullptr) {
        instance.shownPanel = {};
        return;
    }
    // From here on keys, closing and destruction reach helpWindowProc. The handle is stored next,
    // since its WM_DESTROY branch finds the instance by that handle.
    window->procedure = helpWindowProc;
    instance.helpWindow = frame;

    const FrameDecoration d = frameDecoration(FS_DLGBORDER, kHelpFrameFlags);
    // The same inset serves all four sides. With a border of 4 it is 10, which leaves 480 - 20 =
    // 460 for the width. Window coordinates start at the bottom left, so the title row on top
    // reduces only the height and does not move the text.
    const LONG inset = d.border + kTextMargin;
    // The text takes the keyboard focus, so that it can be scrolled and
    // read from the keyboard; it stays read-only.
    const HWND textWindow =
        WinCreateWindow(frame, WC_STATIC, text.c_str(),
                        WS_VISIBLE | WS_TABSTOP | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, inset,
                        inset, std::max<LONG>(0, kHelpWindowCx - 2 * inset),
                        std::max<LONG>(0, kHelpWindowCy - 2 * inset - d.titleRow), frame, HWND_TOP,
                        kHelpTextId, nullptr, nullptr);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, textWindow);
}

void closeHelpWindow(HelpInstance& instance) {
    if (instance.helpWindow != NULLHANDLE)
        WinDestroyWindow(instance.helpWindow); // its WM_DESTROY forgets it
    instance.helpWindow = NULLHANDLE;
}

// ----------------------------------------------------- the instance window

ULONG displayPanel(HelpInstance& instance, ULONG idPanel) {
    // Testing the library alone would not do: it stays loaded when the help table could not be
    // resolved.
    if (instance.returnCode != HMERR_NO_ERROR || !instance.library)
        return HMERR_NOT_USABLE;
    const HelpPanel* panel = instance.library->find(idPanel);
    if (panel == nullptr)
        return HMERR_NO_SUCH_PANEL;
    showPanel(instance, *panel);
    return HMERR_NO_ERROR;
}

// May run twice for one instance, from WM_DESTROY and again from WinDestroyHelpInstance; the
// second call finds no entry and returns.
void forgetInstance(HWND hwnd) {
    HelpManagerState& s = state();
    const auto it = s.instances.find(hwnd);
    if (it == s.instances.end())
        return;
    // The help window must go while the instance is still in the map, because its WM_DESTROY
    // searches the map for the instance to update.
    closeHelpWindow(*it->second);
    // Without this, helpInstanceFor would keep returning the handle of an instance that is gone.
    std::erase_if(s.associations, [hwnd](const auto& entry) { return entry.second == hwnd; });
    s.instances.erase(it);
    // With the last instance gone no window has help: default processing
    // answers WM_HELP itself again.
    if (s.instances.empty())
        setHelpRequestHandler(nullptr);
}

MRESULT helpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    // The answer to the message is the HMERR code itself, so the sender learns whether the panel
    // was found.
    case HM_DISPLAY_HELP: {
        HelpInstance* instance = findInstance(hwnd);
        if (instance == nullptr)
            return MRFROMLONG(HMERR_NOT_USABLE);
        if (SHORT1FROMMP(mp2) != HM_RESOURCEID)
            return MRFROMLONG(HMERR_NO_SUCH_PANEL); // panels have no names here
        return MRFROMLONG(displayPanel(*instance, LONGFROMMP(mp1)));
    }
    case WM_DESTROY:
        forgetInstance(hwnd);
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND helpWindowOf(HWND hwndHelpInstance) {
    const HelpInstance* instance = findInstance(hwndHelpInstance);
    return instance != nullptr ? instance->helpWindow : NULLHANDLE;
}

const HelpPanel* helpPanelForWindow(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr)
        return nullptr;
    const HelpInstance* instance = instanceOfHelpWindow(hwnd);
    // The text window inside the frame counts as well: it is recognised by its id and leads to the
    // instance through its parent.
    if (instance == nullptr && window->id == kHelpTextId)
        instance = instanceOfHelpWindow(window->parent);
    // Points at the instance's own copy, whose content changes with the next panel shown and is
    // cleared when the help window closes.
    return instance != nullptr ? &instance->shownPanel : nullptr;
}

HWND helpInstanceFor(HWND hwnd) {
    // Climbs until a window has an association, so the nearest one wins. A dialog without its own
    // is served by the instance of the window that owns it.
    const auto& associations = state().associations;
    // A chain of windows is finite, but a guard keeps a broken one from looping.
    for (int depth = 0; depth < 64; ++depth) {
        const Window* window = findWindow(hwnd);
        if (window == nullptr)
            return NULLHANDLE;
        if (const auto it = associations.find(hwnd); it != associations.end())
            return it->second;
        // The owner goes first, as it leads from a dialog to its program; the parent is the way up
        // when there is no living owner. The climb ends when the handle names no window.
        hwnd = findWindow(window->owner) != nullptr ? window->owner : window->parent;
    }
    return NULLHANDLE;
}

const HelpPanel* extendedHelpPanelOf(HWND hwnd) {
    const HelpInstance* instance = findInstance(helpInstanceFor(hwnd));
    const Window* window = findWindow(hwnd);
    if (instance == nullptr || window == nullptr || instance->returnCode != HMERR_NO_ERROR ||
        !instance->library || instance->table == nullptr)
        return nullptr;
    // The instance may come from a window further up, but the row must match the id of this very
    // window. The first match decides, and the result is null if the library lacks its panel.
    for (const HelpTableRow& row : instance->table->rows) {
        if (row.idAppWindow == window->id)
            return instance->library->find(row.idExtPanel);
    }
    return nullptr;
}

const HelpPanel* overviewPanelOf(HWND hwnd) {
    // Only a direct association counts here, with no climb through owners and parents. The
    // overview is simply the first panel in the file.
    const auto association = state().associations.find(hwnd);
    const HelpInstance* instance =
        association != state().associations.end() ? findInstance(association->second) : nullptr;
    if (instance == nullptr || instance->returnCode != HMERR_NO_ERROR || !instance->library ||
        instance->library->panels().empty())
        return nullptr;
    return &instance->library->panels().front();
}

// Returns false when no instance is found for the window. In the other cases the request counts as
// answered, even if nothing or only a notice was shown.
bool handleHelpRequest(HWND hwnd) {
    HelpInstance* instance = findInstance(helpInstanceFor(hwnd));
    if (instance == nullptr)
        return false;
    if (instance->returnCode != HMERR_NO_ERROR || !instance->library)
        return true; // associated, but this instance cannot serve: nothing to show

    // Table rows are matched against the active window, not the one that received the request,
    // which may be a control inside it. With no window active, the request's top-level window
    // stands in.
    const HWND active = activeWindow() != NULLHANDLE ? activeWindow() : topLevelOf(hwnd);
    const Window* activeRecord = findWindow(active);
    const HelpTableRow* row = nullptr;
    if (activeRecord != nullptr && instance->table != nullptr) {
        for (const HelpTableRow& r : instance->table->rows) {
            if (r.idAppWindow == activeRecord->id) {
                row = &r;
                break;
            }
        }
    }
    if (row == nullptr) {
        showPanel(*instance, noticePanel("No help is available for this window."));
        return true;
    }

    // The row's extended panel is the fallback. If it is 10 and the subtable maps item 101 to
    // panel 12, focus on item 101 shows 12 and focus on an unlisted item shows 10.
    ULONG idPanel = row->idExtPanel;
    const Window* focus = findWindow(focusWindow());
    const HelpSubtable* subtable =
        row->idSubtable != 0 ? findHelpSubtable(row->idSubtable) : nullptr;
    // Item ids mean something only within their own window, so a focus outside the active window,
    // or on that window itself, leaves the fallback in place.
    if (focus != nullptr && subtable != nullptr && focus->hwnd != active &&
        isDescendant(focus->hwnd, active)) {
        for (const HelpSubtableRow& item : subtable->rows) {
            if (item.idItem == focus->id) {
                idPanel = item.idPanel;
                break;
            }
        }
    }
    // A table may name a panel that the library lacks; the user then gets a notice with the
    // number.
    if (displayPanel(*instance, idPanel) != HMERR_NO_ERROR)
        showPanel(*instance,
                  noticePanel("The help library holds no panel " + std::to_string(idPanel) + "."));
    return true;
}

} // namespace pm

HWND WinCreateHelpInstance(HAB, PHELPINIT phinit) {
    // With a cb that is too small, ulReturnCode may lie beyond the caller's structure, so it is
    // not written and the null handle is the only sign of failure.
    if (phinit == nullptr || phinit->cb < sizeof(HELPINIT))
        return NULLHANDLE;
    // A child of HWND_OBJECT is never displayed; it exists to give the instance a handle that can
    // receive messages.
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, WC_STATIC, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                      HWND_TOP, 0, nullptr, nullptr);
    pm::Window* window = pm::findWindow(hwnd);
    if (window == nullptr) {
        phinit->ulReturnCode = HMERR_NOT_USABLE;
        return NULLHANDLE;
    }
    window->procedure = pm::helpInstanceProc;

    auto instance = std::make_unique<pm::HelpInstance>();
    instance->hwnd = hwnd;
    // Title and name are copied into strings, so the caller's buffers are not needed after the
    // call.
    instance->windowTitle = phinit->pszHelpWindowTitle != nullptr ? phinit->pszHelpWindowTitle : "";
    instance->showPanelId = phinit->fShowPanelId == CMIC_SHOW_PANEL_ID;

    const std::string name =
        phinit->pszHelpLibraryName != nullptr ? phinit->pszHelpLibraryName : "";
    const auto path = name.empty() ? std::nullopt : pm::findLibrary(name);
    // No name, no file found and a text that does not parse all arrive here without a library and
    // share one code below. The parser's message is not passed on.
    pm::HelpLibraryParse parsed = path ? pm::readHelpLibrary(*path) : pm::HelpLibraryParse{};
    if (parsed.library) {
        instance->library = std::move(parsed.library);
        instance->returnCode = pm::resolveHelpTable(*phinit, instance->table);
    } else {
        instance->returnCode = HMERR_LOAD_DLL;
    }
    // A valid handle comes back even when loading failed, so the caller has to read this code. The
    // failed instance is registered like any other and lasts until it is destroyed.
    phinit->ulReturnCode = instance->returnCode;
    pm::state().instances.emplace(hwnd, std::move(instance));
    // Set on each creation, because forgetInstance takes the handler away with the last instance.
    pm::setHelpRequestHandler(&pm::handleHelpRequest);
    return hwnd;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (pm::findWindow(hwndApp) == nullptr)
        return FALSE;
    auto& associations = pm::state().associations;
    if (hwndHelpInstance == NULLHANDLE) { // ends the window's association
        associations.erase(hwndApp);
        return TRUE;
    }
    const pm::HelpInstance* instance = pm::findInstance(hwndHelpInstance);
    // An instance that failed to load is refused, which leaves the window's present association
    // untouched.
    if (instance == nullptr || instance->returnCode != HMERR_NO_ERROR)
        return FALSE;
    // A window has one instance at a time: a second call replaces the first association.
    associations[hwndApp] = hwndHelpInstance;
    return TRUE;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    if (pm::findInstance(hwndHelpInstance) == nullptr)
        return FALSE;
    WinDestroyWindow(hwndHelpInstance); // its WM_DESTROY closes the help window
    // Makes sure that the entry and its associations are gone before returning; it does nothing if
    // WM_DESTROY has already seen to that.
    pm::forgetInstance(hwndHelpInstance);
    return TRUE;
}

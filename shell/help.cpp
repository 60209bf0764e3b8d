/*
 * Sets up the help manager for one window and shows message boxes built from resource texts.
 * InitHelp loads the title and library name, creates the instance and ties it to the window; only
 * when these steps succeed does fHelpEnabled let DisplayHelpPanel send its request. A refused
 * request goes on to ShowMessage, which itself needs no help instance. The functions share the
 * global handle and text buffers, so each message overwrites the one before.
 */
#include "shell/help.h"

#include "resources/dlg.h"
#include "shell/startup.h"

#include <cstdarg>
#include <cstdio>

HWND hwndHelp = NULLHANDLE;
BOOL fHelpEnabled = FALSE;

char szHelpTitle[20];
char szHelpLibrary[20];
char szMsgFormat[250];
char szMsgText[250];
char szMsgCaption[40];

BOOL InitHelp(HWND hwnd) {
    fHelpEnabled = FALSE;

    HELPINIT hinit{};
    hinit.cb = sizeof hinit;
    hinit.ulReturnCode = 0;
    hinit.pszTutorialName = nullptr;
    hinit.phtHelpTable = HelpTableFromResourceId(HELP_TABLE);
    hinit.hmodHelpTableModule = NULLHANDLE;
    hinit.hmodAccelActionBarModule = NULLHANDLE;
    hinit.idAccelTable = 0;
    hinit.idActionBar = 0;
    // Only the buffer's address is stored here, so the title loaded further down still reaches
    // WinCreateHelpInstance.
    hinit.pszHelpWindowTitle = szHelpTitle;
    hinit.fShowPanelId = CMIC_HIDE_PANEL_ID;
    hinit.pszHelpLibraryName = szHelpLibrary;

    if (WinLoadString(hab, NULLHANDLE, IDS_HELPTITLE, sizeof szHelpTitle, szHelpTitle) == 0) {
        return FALSE;
    }
    if (WinLoadString(hab, NULLHANDLE, IDS_HELPLIBRARY, sizeof szHelpLibrary, szHelpLibrary) == 0) {
        return FALSE;
    }

    hwndHelp = WinCreateHelpInstance(hab, &hinit);
    // Creation can report an error in ulReturnCode even when it returns a handle, so both are
    // tested.
    if (hwndHelp == NULLHANDLE || hinit.ulReturnCode != 0) {
        return FALSE;
    }
    if (!WinAssociateHelpInstance(hwndHelp, hwnd)) {
        return FALSE;
    }

    fHelpEnabled = TRUE;
    return TRUE;
}

void DisplayHelpPanel(ULONG idPanel) {
    if (!fHelpEnabled) {
        return;
    }
    const MRESULT result =
        WinSendMsg(hwndHelp, HM_DISPLAY_HELP, MPFROMLONG(idPanel), MPFROMSHORT(HM_RESOURCEID));
    // The help manager answers 0 when it accepts the request; any other value is an error code.
    if (LONGFROMMR(result) != 0) {
        ShowMessage(MB_ERROR, IDMSG_HELPFAILED);
    }
}

void DestroyHelp() {
    if (hwndHelp != NULLHANDLE) {
        WinDestroyHelpInstance(hwndHelp);
    }
    hwndHelp = NULLHANDLE;
}

ULONG ShowMessage(ULONG flStyle, ULONG idMessage, ...) {
    WinLoadMessage(hab, NULLHANDLE, idMessage, sizeof szMsgFormat, szMsgFormat);

    std::va_list args;
    va_start(args, idMessage);
    // vsnprintf cuts a text that would not fit and always terminates it.
    std::vsnprintf(szMsgText, sizeof szMsgText, szMsgFormat, args);
    va_end(args);

    const USHORT idCaption = (flStyle & MB_ERROR) != 0 ? IDS_ERROR : IDS_MESSAGE;
    WinLoadString(hab, NULLHANDLE, idCaption, sizeof szMsgCaption, szMsgCaption);

    flStyle |= MB_MOVEABLE;
    return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szMsgText, szMsgCaption, 0, flStyle);
}

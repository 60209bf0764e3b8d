/*
 * Acquires the anchor block, the message queue and the profile in that order, since the later
 * calls need the anchor block, and runs the dialog between reading and writing the settings word.
 * The handles are shared globals: window_position.cpp reaches the profile through hini. A failing
 * step beeps its number, frees what earlier steps acquired and ends the process with that number.
 */
#include "shell/startup.h"

#include "resources/dlg.h"
#include "shell/main_dialog.h"
#include "shell/profile_name.h"
#include "shell/window_position.h"

#include <string>

HAB hab = NULLHANDLE;
HMQ hmq = NULLHANDLE;
HINI hini = NULLHANDLE;

namespace {

constexpr ULONG processCodePage = 850;

enum FailingStep : int {
    STEP_ANCHOR_BLOCK = 1,
    STEP_MESSAGE_QUEUE = 2,
    STEP_PROFILE = 3,
};

} // namespace

void BeepErrorCode(int n) {
    // Counting down makes the pitch rise: n = 3 sounds 1800, 1900, then 2000 Hz.
    for (int i = n; i >= 1; --i) {
        DosBeep(static_cast<ULONG>(2100 - 100 * i), 100);
        DosSleep(50);
    }
}

int RunLettersum(const char* pszExePath) {
    DosSetProcessCp(processCodePage);

    hab = WinInitialize(0);
    if (hab == NULLHANDLE) {
        BeepErrorCode(STEP_ANCHOR_BLOCK);
        DosExit(EXIT_PROCESS, STEP_ANCHOR_BLOCK);
    }

    hmq = WinCreateMsgQueue(hab, 0);
    if (hmq == NULLHANDLE) {
        BeepErrorCode(STEP_MESSAGE_QUEUE);
        WinTerminate(hab);
        DosExit(EXIT_PROCESS, STEP_MESSAGE_QUEUE);
    }

    const std::string profileName = ProfileNameFromPath(pszExePath);
    hini = PrfOpenProfile(hab, profileName.c_str());
    if (hini == NULLHANDLE) {
        BeepErrorCode(STEP_PROFILE);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        DosExit(EXIT_PROCESS, STEP_PROFILE);
    }

    ReadSettings();
    // The dialog reads and writes its position while the profile is open.
    WinDlgBox(HWND_DESKTOP, NULLHANDLE, MainDlgProc, NULLHANDLE, IDD_MAIN, nullptr);
    // Writes through hini, so it must come before PrfCloseProfile.
    WriteSettings();

    PrfCloseProfile(hini);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

int LettersumMain(int argc, char** argv) {
    const std::string exePath = ExecutablePath(argc > 0 ? argv[0] : nullptr);
    return RunLettersum(exePath.c_str());
}

// Help through the platform's help manager, and message boxes whose text is
// a message of the resources used as a printf-style format. Help is
// optional: when it cannot be set up the program runs on without it and
// says nothing; only a refused panel request shows an error box.
#pragma once

#include "pm/pm.h"

/// The help instance, NULLHANDLE while there is none; kept also when the
/// instance proved unusable, so that DestroyHelp ends it.
extern HWND hwndHelp;
/// TRUE only while help is usable.
extern BOOL fHelpEnabled;

extern char szHelpTitle[20];
extern char szHelpLibrary[20];
extern char szMsgFormat[250];
extern char szMsgText[250];
extern char szMsgCaption[40];

/// Creates the help instance and associates it with the main dialog.
/// Returns TRUE when help is usable.
BOOL InitHelp(HWND hwnd);

/// Shows the panel with resource id idPanel; a refusal shows "Help failed".
/// Does nothing while help is disabled.
void DisplayHelpPanel(ULONG idPanel);

/// Ends the help instance, if there is one.
void DestroyHelp();

/// Shows message idMessage, formatted with the further arguments, captioned
/// "Error" when flStyle has MB_ERROR and "Message" otherwise; every box is
/// moveable. A formatted text longer than 249 characters is cut. Returns the
/// id of the button that closed the box. The message id is a full word: the
/// last named parameter before the variable arguments must be one that
/// default promotion leaves alone.
ULONG ShowMessage(ULONG flStyle, ULONG idMessage, ...);

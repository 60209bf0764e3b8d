// The program's frame: prepares the process, opens the profile beside the
// executable, runs the main dialog and releases everything in reverse order.
// A failed start-up step is signalled by tones and the exit code only.
#pragma once

#include "pm/pm.h"

// Owned by the start-up for the whole run; zero until it sets them.
extern HAB hab;
extern HMQ hmq;
extern HINI hini;

/// Plays the signal of the failing start-up step n (1 to 3): n tones rising
/// in steps of 100 Hz to 2000 Hz, each 100 ms and followed by a 50 ms pause.
void BeepErrorCode(int n);

/// The body of main: argument zero is replaced by the executable's own full
/// path before it names the profile.
int LettersumMain(int argc, char** argv);

/// Runs the program with `pszExePath` as argument zero. Returns 0 after a
/// normal run; a failed start-up step ends the process with exit code 1, 2
/// or 3 instead of returning.
int RunLettersum(const char* pszExePath);

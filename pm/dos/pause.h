// Waiting for a time, as DosSleep does. On the desktop the thread sleeps;
// in a web page (pause_web.cpp) the program yields to the browser for that
// long and resumes, so the page keeps drawing and using no processor.
//
// Not here: the test seam (pm/dos/kernel.h), which replaces the wait.
#pragma once

#include <chrono>

namespace pm {

/// Returns no sooner than `duration` from now; 0 gives others a turn.
void pauseFor(std::chrono::milliseconds duration);

} // namespace pm

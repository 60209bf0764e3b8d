#include "pm/dos/pause.h"

#include <emscripten.h>

namespace pm {

// The program runs on the page's one thread under Asyncify: sleeping unwinds
// to the browser's event loop and a timer resumes it, so nothing spins.
void pauseFor(std::chrono::milliseconds duration) {
    emscripten_sleep(static_cast<unsigned>(duration.count()));
}

} // namespace pm

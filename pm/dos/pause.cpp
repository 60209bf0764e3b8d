/*
 * Sleeps for the given time, or yields the processor once when it is zero.
 */
#include "pm/dos/pause.h"

#include <thread>

namespace pm {

void pauseFor(std::chrono::milliseconds duration) {
    if (duration.count() == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(duration);
    }
}

} // namespace pm

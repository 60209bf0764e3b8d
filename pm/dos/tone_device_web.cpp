#include "pm/dos/tone_device.h"

#include <emscripten.h>

namespace pm {
namespace {

// A sine tone through the page's Web Audio context (made at the first tone
// and kept), resolved when its length has passed, whether the page may play
// sound or not: the program waits the tone's length either way.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_ASYNC_JS(void, playWebTone, (unsigned frequency, unsigned milliseconds), {
    try {
        const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (Context) {
            Module.toneContext = Module.toneContext || new Context();
            const context = Module.toneContext;
            const oscillator = context.createOscillator();
            oscillator.type = 'sine';
            oscillator.frequency.value = frequency;
            oscillator.connect(context.destination);
            oscillator.start();
            oscillator.stop(context.currentTime + milliseconds / 1000);
        }
    } catch (e) {
        // No sound for this page: the tone's length still passes.
    }
    await new Promise(resolve => setTimeout(resolve, milliseconds));
});
// clang-format on

} // namespace

void playTone(unsigned frequencyHz, std::chrono::milliseconds duration) {
    playWebTone(frequencyHz, static_cast<unsigned>(duration.count()));
}

} // namespace pm

// Plays a sine tone on ALSA's "default" playback device and returns when
// it has ended. Without a usable device (or without the ALSA library, which
// is loaded at the first tone) the call waits the tone's length in silence.
// ALSA's own error messages are suppressed: nothing is written to the
// terminal.
//
// Not here: the DosBeep argument checks and the test seam (pm/dos/kernel.*).
#pragma once

#include <chrono>
#include <cstdint>

namespace pm {

/// Samples per second of the generated tone (mono, signed 16-bit).
inline constexpr unsigned kToneSampleRate = 48000;

/// Plays `frequencyHz` for `duration`; returns no sooner than `duration`
/// after the call began, whether the device played or not.
void playTone(unsigned frequencyHz, std::chrono::milliseconds duration);

} // namespace pm

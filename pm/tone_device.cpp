#include "pm/tone_device.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace pm {
namespace {

// ALSA reports configuration and device problems by printing them; the
// kernel services report nothing, so the messages go nowhere.
void discardAlsaError(const char*, int, const char*, int, const char*, ...) {
}

void silenceAlsa() {
    static const bool installed = [] {
        snd_lib_error_set_handler(&discardAlsaError);
        return true;
    }();
    (void)installed;
}

// A sine at half of full scale, faded in and out over a few milliseconds so
// that the tone starts and stops without a click.
std::vector<std::int16_t> sineSamples(unsigned frequencyHz, std::size_t count) {
    std::vector<std::int16_t> samples(count, 0);
    if (frequencyHz == 0 || frequencyHz >= kToneSampleRate / 2)
        return samples; // above what the rate can carry: silence, not an alias
    const double step = 2.0 * std::numbers::pi * frequencyHz / kToneSampleRate;
    const std::size_t ramp = std::min<std::size_t>(kToneSampleRate / 200, count / 4);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 0.5;
        if (ramp > 0 && i < ramp)
            gain *= static_cast<double>(i) / ramp;
        else if (ramp > 0 && count - i <= ramp)
            gain *= static_cast<double>(count - i - 1) / ramp;
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * gain * std::sin(step * i)));
    }
    return samples;
}

bool playOnDevice(const std::vector<std::int16_t>& samples) {
    silenceAlsa();
    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking so that a busy device fails instead of hanging;
    // writes then block, which paces them.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    bool played = snd_pcm_nonblock(pcm, 0) == 0 &&
                  snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                     kToneSampleRate, 1, 100000) == 0;
    std::size_t done = 0;
    while (played && done < samples.size()) {
        const snd_pcm_sframes_t n =
            snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
        if (n >= 0)
            done += static_cast<std::size_t>(n);
        else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
            played = false;
    }
    if (played)
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return played;
}

} // namespace

void playTone(unsigned frequencyHz, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    const auto count = static_cast<std::size_t>(duration.count()) * kToneSampleRate / 1000;
    if (count > 0)
        playOnDevice(sineSamples(frequencyHz, count));
    // A device that consumes samples faster than real time (or none at all)
    // must not shorten the tone's time.
    std::this_thread::sleep_until(end);
}

} // namespace pm

#include "pm/dos/tone_device.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace pm {
namespace {

// Samples generated and written at a time, so that a long tone needs no
// more memory than a short one.
constexpr std::size_t kChunkFrames = kToneSampleRate / 10;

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
class SineTone {
public:
    SineTone(unsigned frequencyHz, std::size_t frames)
        : m_frames(frames), m_ramp(std::min<std::size_t>(kToneSampleRate / 200, frames / 4)),
          // Above what the rate can carry: silence rather than an alias.
          m_step(frequencyHz < kToneSampleRate / 2
                     ? 2.0 * std::numbers::pi * frequencyHz / kToneSampleRate
                     : 0.0) {}

    std::size_t remaining() const { return m_frames - m_next; }

    void fill(std::vector<std::int16_t>& samples) {
        samples.resize(std::min(kChunkFrames, remaining()));
        for (std::int16_t& sample : samples) {
            const std::size_t i = m_next++;
            double gain = m_step == 0.0 ? 0.0 : 0.5;
            if (i < m_ramp)
                gain *= static_cast<double>(i) / m_ramp;
            else if (m_frames - i <= m_ramp)
                gain *= static_cast<double>(m_frames - i - 1) / m_ramp;
            sample = static_cast<std::int16_t>(
                std::lround(32767.0 * gain * std::sin(m_step * static_cast<double>(i))));
        }
    }

private:
    std::size_t m_frames;
    std::size_t m_ramp;
    double m_step;
    std::size_t m_next = 0;
};

bool playOnDevice(SineTone& tone) {
    silenceAlsa();
    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking so that a busy device fails instead of hanging;
    // writes then block, which paces them.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    bool played = snd_pcm_nonblock(pcm, 0) == 0 &&
                  snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                     kToneSampleRate, 1, 100000) == 0;
    std::vector<std::int16_t> chunk;
    while (played && tone.remaining() > 0) {
        tone.fill(chunk);
        std::size_t done = 0;
        while (played && done < chunk.size()) {
            const snd_pcm_sframes_t n =
                snd_pcm_writei(pcm, chunk.data() + done, chunk.size() - done);
            if (n >= 0)
                done += static_cast<std::size_t>(n);
            else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
                played = false;
        }
    }
    if (played)
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return played;
}

} // namespace

void playTone(unsigned frequencyHz, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    if (duration.count() <= 0)
        return;
    SineTone tone(frequencyHz, static_cast<std::size_t>(duration.count()) * kToneSampleRate / 1000);
    if (tone.remaining() > 0)
        playOnDevice(tone);
    // A device that consumes samples faster than real time (or none at all)
    // must not shorten the tone's time.
    std::this_thread::sleep_until(end);
}

} // namespace pm

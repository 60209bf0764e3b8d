#include "pm/dos/tone_device.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>
#include <dlfcn.h>
#include <numbers>
#include <optional>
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

// The ALSA library, loaded when the first tone is played: tones mark a
// failed start, so a run that starts normally neither maps the library nor
// resolves its symbols. Without the library there is no device.
struct Alsa {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_nonblock) nonblock = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
};

template <typename F>
bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Alsa* alsa() {
    static const std::optional<Alsa> loaded = []() -> std::optional<Alsa> {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return std::nullopt;
        Alsa a;
        if (!resolve(library, "snd_lib_error_set_handler", a.setErrorHandler) ||
            !resolve(library, "snd_pcm_open", a.open) ||
            !resolve(library, "snd_pcm_nonblock", a.nonblock) ||
            !resolve(library, "snd_pcm_set_params", a.setParams) ||
            !resolve(library, "snd_pcm_writei", a.writei) ||
            !resolve(library, "snd_pcm_recover", a.recover) ||
            !resolve(library, "snd_pcm_drain", a.drain) ||
            !resolve(library, "snd_pcm_close", a.close)) {
            dlclose(library);
            return std::nullopt;
        }
        a.setErrorHandler(&discardAlsaError);
        return a;
    }();
    return loaded ? &*loaded : nullptr;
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
    const Alsa* a = alsa();
    if (a == nullptr)
        return false;
    snd_pcm_t* pcm = nullptr;
    // Opened non-blocking so that a busy device fails instead of hanging;
    // writes then block, which paces them.
    if (a->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    bool played = a->nonblock(pcm, 0) == 0 &&
                  a->setParams(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               kToneSampleRate, 1, 100000) == 0;
    std::vector<std::int16_t> chunk;
    while (played && tone.remaining() > 0) {
        tone.fill(chunk);
        std::size_t done = 0;
        while (played && done < chunk.size()) {
            const snd_pcm_sframes_t n = a->writei(pcm, chunk.data() + done, chunk.size() - done);
            if (n >= 0)
                done += static_cast<std::size_t>(n);
            else if (a->recover(pcm, static_cast<int>(n), 1) < 0)
                played = false;
        }
    }
    if (played)
        a->drain(pcm);
    a->close(pcm);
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

/*
 * Tests the kernel calls for the process code page, tones, pauses and process exit. Tones and
 * pauses are first checked through sinks that replace the real output, which SeamGuard takes out
 * again when a test ends. Whatever ends the process or loads the sound library runs in a forked
 * child instead. Memory changed in a child is lost to the parent, so results come back through the
 * exit code and through files in a temporary folder. The ALSA tests write their configuration
 * first, then set HOME in the child before its first tone.
 */
#include "pm/dos/kernel.h"
#include "pm/dos/tone_device.h"
#include "pm/pm.h"
#include "support/child_process.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::TempFolder;

std::string readFile(const fs::path& path) {
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a forked child with stdout and stderr sent to the given
// files; the child ends with exit code 0 when body returns.
testsupport::ChildEnd runInChild(const std::function<void()>& body, const fs::path& stdoutFile,
                                 const fs::path& stderrFile) {
    // The lambda's return value becomes the child's exit code. A body that itself ends the
    // process, by DosExit or _exit, does not come back here, and its own code is what the parent
    // sees.
    return testsupport::runInChild([&] {
        const int out = open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 101 is a code that no test here expects, so a failed redirection cannot pass for a
        // result of the body.
        if (out < 0 || err < 0) {
            return 101;
        }
        // From here on, whatever the body or a library writes to descriptors 1 and 2 lands in the
        // two files, whether it goes through stdio, iostream or straight to the descriptor.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        body();
        return 0;
    });
}

// Clears both sinks and the exit hook when a test ends, also when an ASSERT leaves it early. The
// sinks capture locals of the test by reference, so one left in place would write to dead objects
// at the next beep or pause.
class SeamGuard {
public:
    ~SeamGuard() {
        pm::setToneSink({});
        pm::setSleepSink({});
        pm::setExitHook({});
    }
};

TEST(ProcessCodePage, StartsAt850) {
    EXPECT_EQ(850u, pm::processCodePage());
}

// One call of DosSetProcessCp with the return code it must give.
struct CodePageCall {
    const char* name;
    APIRET expected;
    ULONG codePage;
};

class SetProcessCpTest : public testing::TestWithParam<CodePageCall> {};

TEST_P(SetProcessCpTest, AcceptsOnly850AndKeepsIt) {
    EXPECT_EQ(GetParam().expected, DosSetProcessCp(GetParam().codePage));
    // Checked after refused calls too: a failing call must leave the code page as it was.
    EXPECT_EQ(850u, pm::processCodePage());
    ULONG list[2] = {0, 0};
    ULONG returned = 0;
    ASSERT_EQ(NO_ERROR, DosQueryCp(sizeof list, list, &returned));
    // The length comes back in bytes, not entries. The list has room for two values, yet only one
    // ULONG is filled in.
    EXPECT_EQ(sizeof(ULONG), returned);
    EXPECT_EQ(850u, list[0]);
}

INSTANTIATE_TEST_SUITE_P(ProcessCodePage, SetProcessCpTest,
                         testing::Values(CodePageCall{"Cp850", NO_ERROR, 850},
                                         CodePageCall{"Cp437", ERROR_INVALID_CODE_PAGE, 437},
                                         CodePageCall{"Zero", ERROR_INVALID_CODE_PAGE, 0},
                                         CodePageCall{"Utf8", ERROR_INVALID_CODE_PAGE, 1208}),
                         testsupport::RowName());

TEST(ProcessCodePage, QueryRejectsTooSmallList) {
    ULONG cp = 0;
    ULONG returned = 0;
    // Two bytes cannot hold a single ULONG. The next call gives a sufficient size of 4, so that
    // only the null list is left as the reason for refusal.
    EXPECT_EQ(ERROR_CPLIST_TOO_SMALL, DosQueryCp(2, &cp, &returned));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCp(4, nullptr, &returned));
}

TEST(DosBeepSeam, SinkRecordsEveryToneInOrder) {
    SeamGuard guard;
    std::vector<std::pair<ULONG, ULONG>> tones;
    pm::setToneSink([&](ULONG f, ULONG d) { tones.emplace_back(f, d); });
    EXPECT_EQ(NO_ERROR, DosBeep(1800, 100));
    // 37 and 32767 are the lowest and the highest frequency accepted. A duration of 0 is still
    // handed to the sink.
    EXPECT_EQ(NO_ERROR, DosBeep(37, 1));
    EXPECT_EQ(NO_ERROR, DosBeep(32767, 0));
    const std::vector<std::pair<ULONG, ULONG>> expected = {{1800, 100}, {37, 1}, {32767, 0}};
    EXPECT_EQ(expected, tones);
}

TEST(DosBeepSeam, FrequencyOutsideRangeIsRefusedAndNotPlayed) {
    SeamGuard guard;
    int calls = 0;
    pm::setToneSink([&](ULONG, ULONG) { ++calls; });
    // 36 and 32768 lie one step outside the accepted range on either side. The counter shows that
    // the check comes before the sink is called.
    EXPECT_EQ(ERROR_INVALID_FREQUENCY, DosBeep(36, 100));
    EXPECT_EQ(ERROR_INVALID_FREQUENCY, DosBeep(32768, 100));
    EXPECT_EQ(ERROR_INVALID_FREQUENCY, DosBeep(0, 100));
    EXPECT_EQ(0, calls);
}

TEST(DosBeepSeam, SetterReturnsThePreviousSink) {
    SeamGuard guard;
    int first = 0;
    pm::setToneSink([&](ULONG, ULONG) { ++first; });
    // Installing an empty sink removes the current one and hands it back, so a caller can keep it
    // and restore it later.
    pm::ToneSink previous = pm::setToneSink({});
    ASSERT_TRUE(previous);
    // Calls the returned sink directly, without DosBeep, to show that it is the very one installed
    // above and still works.
    previous(1000, 1);
    EXPECT_EQ(1, first);
}

TEST(DosSleepSeam, SinkRecordsPauses) {
    SeamGuard guard;
    std::vector<ULONG> pauses;
    pm::setSleepSink([&](ULONG ms) { pauses.push_back(ms); });
    EXPECT_EQ(NO_ERROR, DosSleep(50));
    // A pause of 0 is passed on as well, not dropped as having nothing to do.
    EXPECT_EQ(NO_ERROR, DosSleep(0));
    EXPECT_EQ((std::vector<ULONG>{50, 0}), pauses);
}

TEST(DosExitInChild, EndsWithTheCodeAfterCallingTheHookAndFlushing) {
    TempFolder dir;
    const fs::path out = dir.path() / "out";
    const fs::path hookFile = dir.path() / "hook";
    const testsupport::ChildEnd child = runInChild(
        [&] {
            // The hook runs in the child, so it leaves its trace in a file. The code it receives
            // is the one given to DosExit.
            pm::setExitHook([&](ULONG code) { std::ofstream(hookFile) << "hook " << code; });
            // Neither text ends in a newline, and stdout is a regular file here, so both may still
            // sit in buffers when DosExit is called. They reach the file only if the exit flushes
            // them.
            std::printf("unflushed text");
            std::cout << ", and from the C++ stream";
            DosExit(EXIT_PROCESS, 3);
        },
        out, dir.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(3, child.code);
    EXPECT_EQ("unflushed text, and from the C++ stream", readFile(out));
    EXPECT_EQ("hook 3", readFile(hookFile));
}

TEST(DosExitInChild, HookThatExitsAgainEndsTheProcessWithItsCode) {
    TempFolder dir;
    const testsupport::ChildEnd child = runInChild(
        [] {
            // The inner call must end the process without running the hook again; otherwise the
            // hook would call DosExit without end. The inner code 9 replaces the outer 3.
            pm::setExitHook([](ULONG) { DosExit(EXIT_PROCESS, 9); });
            DosExit(EXIT_PROCESS, 3);
        },
        dir.path() / "out", dir.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(9, child.code);
}

TEST(DosExitInChild, WithoutHookEndsWithTheCode) {
    TempFolder dir;
    const testsupport::ChildEnd child =
        runInChild([] { DosExit(EXIT_PROCESS, 2); }, dir.path() / "out", dir.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(2, child.code);
}

TEST(DosExitInChild, ThreadExitEndsTheOnlyThreadsProcess) {
    TempFolder dir;
    const testsupport::ChildEnd child =
        runInChild([] { DosExit(EXIT_THREAD, 1); }, dir.path() / "out", dir.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(1, child.code);
}

// The ALSA tests point the configuration at an .asoundrc of their own through
// HOME, in a child process, so that the test process itself never loads ALSA's
// configuration.
void writeAsoundrc(const fs::path& home, const std::string& text) {
    std::ofstream(home / ".asoundrc") << text;
}

// Reads the recording as signed 16-bit samples, low byte first: the bytes 34 12 (hex) give 0x1234.
// The halved size drops an odd byte at the end.
std::vector<std::int16_t> readSamples(const fs::path& path) {
    const std::string bytes = readFile(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Without the step through uint8_t a byte from 0x80 up could be negative as a char, and
        // its sign bits would overwrite the high byte in the OR below.
        const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(lo | (hi << 8));
    }
    return samples;
}

// Sign changes between non-zero samples: two per period of a sine.
std::size_t zeroCrossings(const std::vector<std::int16_t>& samples) {
    std::size_t crossings = 0;
    int previousSign = 0;
    for (const std::int16_t s : samples) {
        // Gives -1, 0 or 1.
        const int sign = (s > 0) - (s < 0);
        if (sign != 0 && previousSign != 0 && sign != previousSign)
            ++crossings;
        // A zero sample leaves the remembered sign alone, so 5, 0, -3 counts as one crossing and
        // silence at either end adds none.
        if (sign != 0)
            previousSign = sign;
    }
    return crossings;
}

// A tone to be played and then recognised by its length and pitch in the recording.
struct RecordedTone {
    const char* name;
    ULONG frequency;
    ULONG duration;
};

class DosBeepOnAlsaTest : public testing::TestWithParam<RecordedTone> {};

// ALSA's file plugin records what the default device is given.
TEST_P(DosBeepOnAlsaTest, PlaysTheToneOnTheDefaultDevice) {
    const RecordedTone& row = GetParam();
    TempFolder home;
    const fs::path recording = home.path() / "tone.raw";
    // The null slave swallows the sound, so the test needs no sound card, while the raw samples go
    // to the recording.
    writeAsoundrc(home.path(), "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" +
                                   recording.string() + "\"\n  format \"raw\"\n}\n");
    const testsupport::ChildEnd child = runInChild(
        [&] {
            // Must come before the first tone, since ALSA finds .asoundrc through HOME when it
            // reads its configuration.
            setenv("HOME", home.path().c_str(), 1);
            // _exit skips exit handlers and stdio flushing, so the recording has to be complete by
            // the time DosBeep returns.
            _exit(DosBeep(row.frequency, row.duration) == NO_ERROR ? 0 : 1);
        },
        home.path() / "out", home.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(0, child.code);
    EXPECT_EQ("", readFile(home.path() / "err"));

    const std::vector<std::int16_t> samples = readSamples(recording);
    // A tone of 100 ms needs a tenth of the sample rate. The bounds allow 5 percent less and, for
    // what may be added around the tone, 25 percent more.
    const double expectedCount = pm::kToneSampleRate * row.duration / 1000.0;
    EXPECT_GE(static_cast<double>(samples.size()), expectedCount * 0.95);
    EXPECT_LE(static_cast<double>(samples.size()), expectedCount * 1.25);

    const double seconds = static_cast<double>(samples.size()) / pm::kToneSampleRate;
    // Two crossings make one period: 200 crossings in 0.1 seconds are 100 periods, or 1000 Hz. The
    // result may be 5 percent off, which is 50 Hz at 1000.
    const double frequency = static_cast<double>(zeroCrossings(samples)) / 2.0 / seconds;
    EXPECT_NEAR(static_cast<double>(row.frequency), frequency, row.frequency * 0.05);
}

INSTANTIATE_TEST_SUITE_P(DosBeepOnAlsa, DosBeepOnAlsaTest,
                         testing::Values(RecordedTone{"Tone1000HzFor100ms", 1000, 100},
                                         RecordedTone{"Tone2000HzFor100ms", 2000, 100},
                                         RecordedTone{"Tone440HzFor350msInSeveralChunks", 440,
                                                      350}),
                         testsupport::RowName());

// Linux lists every file mapped into the process in this pseudo-file, so a loaded shared library
// shows up there by name.
bool soundLibraryMapped() {
    return readFile("/proc/self/maps").find("libasound") != std::string::npos;
}

// Tones mark a failed start: a run that plays none must not pay for loading
// the sound library.
TEST(DosBeepOnAlsa, TheSoundLibraryIsLoadedAtTheFirstTone) {
    TempFolder home;
    writeAsoundrc(home.path(), "pcm.!default { type null }\n");
    const fs::path seen = home.path() / "seen";
    const testsupport::ChildEnd child = runInChild(
        [&] {
            setenv("HOME", home.path().c_str(), 1);
            // Has to be read before DosBeep, which is expected to load the library.
            const bool before = soundLibraryMapped();
            const APIRET rc = DosBeep(1000, 20);
            // A bool prints as 0 or 1, so "01" in the file means not mapped before the tone and
            // mapped after it.
            std::ofstream(seen) << before << soundLibraryMapped();
            _exit(rc == NO_ERROR ? 0 : 1);
        },
        home.path() / "out", home.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(0, child.code);
    EXPECT_EQ("01", readFile(seen));
}

// An ALSA configuration whose default device cannot be opened.
struct MissingDevice {
    const char* name;
    const char* asoundrc;
};

class DosBeepWithoutDeviceTest : public testing::TestWithParam<MissingDevice> {};

// ALSA prints a complaint for each of these configurations unless it is told
// not to; the call must stay silent and still take the tone's time.
TEST_P(DosBeepWithoutDeviceTest, WaitsSilently) {
    TempFolder home;
    writeAsoundrc(home.path(), GetParam().asoundrc);
    const fs::path elapsedFile = home.path() / "elapsed";
    const testsupport::ChildEnd child = runInChild(
        [&] {
            setenv("HOME", home.path().c_str(), 1);
            // The steady clock is not moved by changes of the system time, which could otherwise
            // falsify the measured wait.
            const auto start = std::chrono::steady_clock::now();
            const APIRET rc = DosBeep(1000, 100);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
            std::ofstream(elapsedFile) << ms;
            _exit(rc == NO_ERROR ? 0 : 1);
        },
        home.path() / "out", home.path() / "err");
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(0, child.code);
    EXPECT_EQ("", readFile(home.path() / "err"));
    EXPECT_EQ("", readFile(home.path() / "out"));
    // Only the lower bound is checked, because a busy machine may make the wait longer. The tone
    // asked for lasts 100 ms.
    EXPECT_GE(std::stol(readFile(elapsedFile)), 100);
}

INSTANTIATE_TEST_SUITE_P(
    DosBeepOnAlsa, DosBeepWithoutDeviceTest,
    testing::Values(
        MissingDevice{"UnknownPcmName", "pcm.!default \"nosuchpcm\"\n"},
        MissingDevice{"PlugOverUnknownPcm", "pcm.!default { type plug slave.pcm \"nosuchpcm\" }\n"},
        MissingDevice{"MissingCard", "pcm.!default { type hw card 29 }\n"},
        MissingDevice{"CardNamedInDefaults", "defaults.pcm.card 29\ndefaults.ctl.card 29\n"}),
    testsupport::RowName());

} // namespace

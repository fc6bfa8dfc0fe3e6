/*
 * Runs one audio processing instance between the playout and the capture of a PulseAudio device
 * module and measures what is left of the echo. EchoLoop is the module's callback for both
 * directions: each playout block goes to the device and to the canceller as its reference, and
 * each capture block is processed in place with its energy summed before and after. The caller
 * sleeps until enough capture blocks are counted, then stops the device and turns the sums and
 * delays into an EchoRun. Stderr is redirected for the whole run, since resets are counted from
 * the text printed there.
 */
#include "EchoOnPulse.h"

#include "BabbleFile.h"
#include "Media/Audio/AudioTransport.h"
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"
#include "Media/Audio/Frame.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "TestSupport/PulseServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace VoiceBench {

namespace {

using namespace Media::Audio;

class EchoLoop final : public AudioTransport {
public:
    EchoLoop(bool withDelays, std::vector<int16_t> far, bool nearTone)
        : m_withDelays(withDelays), m_nearTone(nearTone), m_far(std::move(far))
    {
        m_apm = Processing::AudioProcessingBuilder().create();
        Processing::AudioProcessing::Config config;
        config.echoCanceller.enabled = true;
        m_apm->applyConfig(config);
    }

    // A block that is not mono, or not the length Frame gives for its rate, is refused before it
    // is counted, so a run of such blocks ends in waitForBlocks timing out.
    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t, size_t channels,
                                  uint32_t rate, uint32_t totalDelayMs, int32_t, uint32_t, bool,
                                  uint32_t& newMicLevel) override
    {
        newMicLevel = 0;
        Frame mic;
        if (channels != 1 || !mic.reset(int(rate), 1) || mic.samplesPerChannel() != samplesPerChannel) return -1;
        auto s = mic.samples();
        double in = 0, out = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // m_near runs on across blocks, so the tone has no phase jump where one block meets
            // the next.
            const double near = m_nearTone ? 8000 * std::sin(2 * M_PI * 1000 * double(m_near++) / rate) : 0;
            // The sum stays inside the clamp: a full-scale 32767 gives 10922, and the tone adds
            // 8000 at most, 18922 in all.
            s[i] = int16_t(std::clamp(samples[i] / 3 + near, -32767.0, 32767.0));
            in += double(s[i]) * s[i];
        }
        static_cast<void>(m_apm->setStreamDelayMs(m_withDelays ? int(totalDelayMs) : 0));
        static_cast<void>(m_apm->processStream(mic));
        for (int16_t v : mic.samples()) out += double(v) * v;
        std::lock_guard<std::mutex> lock(m_lock);
        delays.push_back(totalDelayMs);
        // At 100 blocks a second the first 500 are the canceller's settling time; block 501 is the
        // first whose energy counts.
        if (++blocks > 500) {
            inEnergy += in;
            outEnergy += out;
        }
        m_cv.notify_all();
        return 0;
    }

    int32_t needMorePlayData(size_t samplesPerChannel, size_t, size_t channels, uint32_t rate, int16_t* out,
                             size_t& samplesOut, int64_t*, int64_t*) override
    {
        Frame block;
        if (channels != 1 || !block.reset(int(rate), 1) || block.samplesPerChannel() != samplesPerChannel) return -1;
        for (size_t i = 0; i < samplesPerChannel; ++i, ++m_played) {
            // At 48000 Hz samples 0 to 47999 are heard and 48000 to 95999 are silent. m_played
            // advances through the silence too, so the speech resumes further on.
            const bool quiet = m_nearTone && (m_played / rate) % 2 == 1; // stops and starts every second
            out[i] = quiet ? int16_t(0) : m_far[m_played % m_far.size()];
        }
        // The canceller works on a copy, so its processing cannot alter what the device plays.
        std::copy_n(out, samplesPerChannel, block.samples().data());
        samplesOut = samplesPerChannel;
        static_cast<void>(m_apm->processReverseStream(block));
        return 0;
    }

    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

    bool waitForBlocks(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The limit is the expected time plus 30 s: 3000 blocks may take 60 s. False means the
        // time ran out.
        return m_cv.wait_for(lock, std::chrono::seconds(n / 100 + 30), [&] { return blocks >= n; });
    }

    // Guards the counters, sums and delays below.
    std::mutex m_lock;
    size_t blocks = 0;
    double inEnergy = 0, outEnergy = 0;
    std::vector<uint32_t> delays;

private:
    bool m_withDelays, m_nearTone;
    std::vector<int16_t> m_far;
    size_t m_played = 0, m_near = 0;
    RefObj::Ptr<Processing::AudioProcessing> m_apm;
    std::condition_variable m_cv;
};

std::vector<int16_t> babble()
{
    MediaBench::BabbleFile file(11);
    MediaBench::Pcm pcm;
    // Never empty, because needMorePlayData takes a remainder by the size; silence stands in when
    // the file cannot be read.
    if (!MediaBench::readWav(file.path, pcm) || pcm.samples.empty()) return std::vector<int16_t>(480, 0);
    return pcm.samples;
}

// speexdsp says its resets on stderr: it goes to a file for the run.
class StderrToFile {
public:
    StderrToFile() : m_path("/tmp/tk-bench-echo-" + std::to_string(::getpid()) + ".log")
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Puts stderr back before reading the file. It counts lines, so a line holding the text twice
    // adds one.
    size_t stop(const std::string& what)
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        std::ifstream in(m_path);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line)) n += line.find(what) != std::string::npos ? 1 : 0;
        ::unlink(m_path.c_str());
        return n;
    }

private:
    std::string m_path;
    int m_saved = -1;
};

} // namespace

EchoRun echoOnPulse(bool withDelays, int seconds, bool nearTone)
{
    EchoRun run;
    TestSupport::PulseServer server("tk-bench-echo");
    if (!server.ready()) return run;
    auto adm = makeRef<Devices::PulseAudioDeviceModule>(server.address());
    if (adm->init() != 0) return run;
    EchoLoop loop(withDelays, babble(), nearTone);
    adm->registerAudioCallback(&loop);
    // Starts after the early returns, which would otherwise leave stderr redirected.
    StderrToFile err;
    const bool started = adm->initPlayout() == 0 && adm->startPlayout() == 0 && adm->initRecording() == 0 &&
                         adm->startRecording() == 0;
    const bool ran = started && loop.waitForBlocks(size_t(seconds) * 100);
    adm->stopRecording();
    adm->stopPlayout();
    // The loop is destroyed before the module, which must not keep a pointer to it.
    adm->registerAudioCallback(nullptr);
    run.resets = err.stop("got slapped");
    std::lock_guard<std::mutex> lock(loop.m_lock);
    run.ok = ran;
    // A hundredth of the energy left gives 20 dB. The floor of 1 keeps silence, or a run too short
    // to be summed, at a finite value.
    run.erleDb = 10 * std::log10(std::max(loop.inEnergy, 1.0) / std::max(loop.outEnergy, 1.0));
    if (!loop.delays.empty()) {
        std::vector<uint32_t> d = loop.delays;
        // Partial sorting of a copy is enough for the median; with an even count it takes the
        // upper middle value, 30 of 10, 20, 30, 40.
        std::nth_element(d.begin(), d.begin() + std::ptrdiff_t(d.size() / 2), d.end());
        run.delayMs = d[d.size() / 2];
    }
    return run;
}

} // namespace VoiceBench

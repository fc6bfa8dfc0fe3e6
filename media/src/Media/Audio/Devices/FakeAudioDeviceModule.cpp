/*
 * Stands in for a sound card in software: capture blocks are synthesised or read from a WAV file
 * and handed to the transport, and playout blocks are pulled from it into a buffer that can be
 * read back. The work is done one block at a time in captureBlock() and playoutBlock(), called by
 * the device thread or directly through runCapture() and runPlayout(). The two meet in the echo
 * queue, which playout fills and capture drains. m_lock covers the transport, lists, ring and
 * echo, m_control puts starts and stops in sequence, and m_tick lets a stop wait for the blocks in
 * progress.
 */
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"

#include "Log/Logger.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Media::Audio::Devices {

FakeAudioDeviceModule::FakeAudioDeviceModule(Options options) : m_options(std::move(options))
{
    // Filled here so that a device can be selected without a refreshDevices() first. Later
    // scripted lists stay in m_options until refreshDevices() copies them over.
    m_playoutList = m_options.playout;
    m_recordingList = m_options.recording;
    if (!m_options.wavPath.empty())
        m_wav = std::make_unique<Mixer::WavFileSource>(m_options.wavPath, Mixer::WavFileSource::Loop::Yes);
}

FakeAudioDeviceModule::~FakeAudioDeviceModule()
{
    terminate();
}

void FakeAudioDeviceModule::setPlayoutDeviceList(std::vector<Device> devices)
{
    // The observer is copied under m_lock and called after its release, so its handler can call
    // methods that take m_lock, such as refreshDevices().
    DeviceChangeObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_options.playout = std::move(devices);
        observer = m_observer;
    }
    if (observer) observer->onDevicesChanged();
}

void FakeAudioDeviceModule::setRecordingDeviceList(std::vector<Device> devices)
{
    DeviceChangeObserver* observer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_options.recording = std::move(devices);
        observer = m_observer;
    }
    if (observer) observer->onDevicesChanged();
}

void FakeAudioDeviceModule::setEchoPath(int delayMs, double gain)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Whole blocks only: 45 ms becomes 4 blocks of 10 ms, and a negative delay counts as 0.
    m_echoBlocks = size_t(std::max(delayMs, 0) / Frame::kDurationMs);
    m_echoGain = gain;
    // Blocks queued for the old delay would come out at the wrong time, so the path starts empty.
    m_echo.clear();
}

void FakeAudioDeviceModule::runCapture(int blocks)
{
    for (int i = 0; i < blocks; ++i) captureBlock();
}

void FakeAudioDeviceModule::runPlayout(int blocks)
{
    for (int i = 0; i < blocks; ++i) playoutBlock();
}

std::vector<int16_t> FakeAudioDeviceModule::takePlayed(size_t count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Cut to what is unread, so the result can be short or empty. Taking only moves m_playedHead;
    // playoutBlock() erases the samples later.
    count = std::min(count, m_played.size() - m_playedHead);
    const auto from = m_played.begin() + std::ptrdiff_t(m_playedHead);
    std::vector<int16_t> out(from, from + std::ptrdiff_t(count));
    m_playedHead += count;
    return out;
}

size_t FakeAudioDeviceModule::playedAvailable() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_played.size() - m_playedHead;
}

void FakeAudioDeviceModule::captureBlock()
{
    // Holds for the manual clock too: runCapture() does nothing until startRecording() has
    // succeeded.
    if (!m_recording) return;
    Frame& mic = m_mic;
    static_cast<void>(mic.reset(kRate, 1));
    if (m_wav) {
        Frame file;
        if (m_wav->getAudioFrame(kRate, file) == Mixer::AudioMixer::Source::FrameKind::Normal && file.channels() == 1)
            std::copy_n(file.samples().data(), mic.sampleCount(), mic.samples().data());
    } else if (m_options.toneAmplitude > 0) {
        // sin(w(n+1)) = 2 cos(w) sin(wn) - sin(w(n-1)), from the exact values at the block's start:
        // within a block the error stays far below one step of a sample.
        const double w = 2 * M_PI * m_options.toneHz / kRate;
        const double twiceCos = 2 * std::cos(w);
        double before = std::sin(w * double(m_toneSample - 1)), now = std::sin(w * double(m_toneSample));
        for (int16_t& s : mic.samples()) {
            s = int16_t(m_options.toneAmplitude * now);
            const double next = twiceCos * now - before;
            before = now;
            now = next;
        }
        // Counts on across blocks, which keeps the phase continuous. At 1000 Hz a period is 48
        // samples, so a 10 ms block of 480 holds exactly ten.
        m_toneSample += long(mic.sampleCount());
    }
    std::unique_lock<std::mutex> lock(m_lock);
    // Needs one block more than the delay: with m_echoBlocks at 3, mixing begins once 4 are
    // queued, and taking one leaves 3 for the next playout to add to.
    if (m_echoGain > 0 && m_echo.size() > m_echoBlocks) {
        const Frame& echo = m_echo.front();
        for (size_t i = 0; i < mic.sampleCount(); ++i) {
            // Summed as double and clamped: 30000 plus 0.5 times 8000 is 34000, stored as 32767
            // instead of wrapping.
            const double v = mic.samples()[i] + m_echoGain * echo.samples()[i];
            mic.samples()[i] = int16_t(std::clamp(v, -32768.0, 32767.0));
        }
        m_echo.pop_front();
    }
    // m_lock stays held through the transport call, so the transport must not call back into
    // methods that take it, such as takePlayed().
    AudioTransport* transport = m_transport;
    if (!transport) return;
    uint32_t newLevel = 0;
    transport->recordedDataAvailable(mic.samples().data(), mic.samplesPerChannel(), 2, 1, kRate, 0, 0,
                                     m_microphoneVolume, false, newLevel);
    lock.unlock();
    // A level of 0 leaves the volume as it is.
    if (newLevel != 0) m_microphoneVolume = std::min(newLevel, kMaxVolume);
}

void FakeAudioDeviceModule::playoutBlock()
{
    if (!m_playing) return;
    Frame out;
    static_cast<void>(out.reset(kRate, 1));
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_transport) {
        size_t got = 0;
        m_transport->needMorePlayData(out.samplesPerChannel(), 2, 1, kRate, out.samples().data(), got, nullptr,
                                      nullptr);
    }
    m_played.insert(m_played.end(), out.samples().begin(), out.samples().end());
    // On overflow the oldest unread samples go by moving the head: with a ring of 480000 and
    // 480480 unread, it advances by 480.
    if (m_played.size() - m_playedHead > m_options.ringSamples) m_playedHead = m_played.size() - m_options.ringSamples;
    // What was taken or dropped goes once it is as long as the ring (a copy per ring's length).
    if (m_playedHead >= std::max<size_t>(m_options.ringSamples, 4800)) {
        m_played.erase(m_played.begin(), m_played.begin() + std::ptrdiff_t(m_playedHead));
        m_playedHead = 0;
    }
    if (m_echoGain > 0) {
        m_echo.push_back(out);
        // Bounded: a playout with no capture keeps at most the path's delay plus a second.
        while (m_echo.size() > m_echoBlocks + 100) m_echo.pop_front();
    }
}

void FakeAudioDeviceModule::runThread()
{
    Log::Logger::setThreadName("FAKEADM");
    // Deadlines advance by a fixed step from this start, so a late tick is made up by a shorter
    // sleep and the delays do not add up.
    auto next = std::chrono::steady_clock::now();
    while (m_recording || m_playing) {
        {
            std::lock_guard<std::mutex> tick(m_tick);
            captureBlock();
            playoutBlock();
        }
        next += std::chrono::milliseconds(Frame::kDurationMs);
        std::this_thread::sleep_until(next);
    }
}

void FakeAudioDeviceModule::startThread()
{
    if (m_options.clock != Clock::RealTime) return;
    // A thread that saw both stopped has ended or is ending.
    if (m_thread.joinable()) m_thread.join();
    // The join above has to come first: assigning to a std::thread that is still joinable calls
    // std::terminate().
    m_thread = std::thread([this] { runThread(); });
}

void FakeAudioDeviceModule::afterStop()
{
    // On the device thread either wait below would be for itself. The loop ends once it sees both
    // flags false, and a later startThread() joins it.
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id()) return;
    if (!m_recording && !m_playing)
        m_thread.join();
    else
        std::lock_guard<std::mutex> tick(m_tick); // the stopped side's block under way is done
}

int32_t FakeAudioDeviceModule::init()
{
    m_initialized = true;
    return 0;
}

int32_t FakeAudioDeviceModule::terminate()
{
    stopRecording();
    stopPlayout();
    m_initialized = false;
    return 0;
}

int32_t FakeAudioDeviceModule::refreshDevices()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_playoutList = m_options.playout;
    m_recordingList = m_options.recording;
    return 0;
}

int32_t FakeAudioDeviceModule::initSpeaker()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Checked against the refreshed list, not the scripted one; an empty list refuses any index.
    if (m_playoutIndex >= m_playoutList.size()) return -1;
    m_speakerInitialized = true;
    return 0;
}

int32_t FakeAudioDeviceModule::initMicrophone()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_recordingIndex >= m_recordingList.size()) return -1;
    m_microphoneInitialized = true;
    return 0;
}

int32_t FakeAudioDeviceModule::startPlayout()
{
    std::lock_guard<std::mutex> control(m_control);
    if (!m_playoutInitialized) return -1;
    // The exchange makes a repeated start succeed without a second thread. If recording is on, the
    // thread already runs and sees the flag at its next tick.
    if (m_playing.exchange(true)) return 0;
    if (!m_recording) startThread();
    return 0;
}

int32_t FakeAudioDeviceModule::stopPlayout()
{
    std::lock_guard<std::mutex> control(m_control);
    // Cleared before afterStop(), which reads both flags to choose between joining the thread and
    // waiting out one tick.
    m_playing = false;
    afterStop();
    m_playoutInitialized = false;
    return 0;
}

int32_t FakeAudioDeviceModule::startRecording()
{
    std::lock_guard<std::mutex> control(m_control);
    if (!m_recordingInitialized) return -1;
    if (m_recording.exchange(true)) return 0;
    if (!m_playing) startThread();
    return 0;
}

int32_t FakeAudioDeviceModule::stopRecording()
{
    std::lock_guard<std::mutex> control(m_control);
    m_recording = false;
    afterStop();
    m_recordingInitialized = false;
    return 0;
}

int32_t FakeAudioDeviceModule::speakerVolume(uint32_t& volume) const
{
    volume = m_speakerVolume;
    return 0;
}

int32_t FakeAudioDeviceModule::setSpeakerVolume(uint32_t volume)
{
    // Refused with the old value kept, unlike the transport's level in captureBlock(), which is
    // cut to the maximum.
    if (volume > kMaxVolume) return -1;
    m_speakerVolume = volume;
    return 0;
}

int32_t FakeAudioDeviceModule::microphoneVolume(uint32_t& volume) const
{
    volume = m_microphoneVolume;
    return 0;
}

int32_t FakeAudioDeviceModule::setMicrophoneVolume(uint32_t volume)
{
    if (volume > kMaxVolume) return -1;
    m_microphoneVolume = volume;
    return 0;
}

} // namespace Media::Audio::Devices

#include "Media/Audio/Devices/AlsaAudioDeviceModule.h"

#include "Media/Audio/TraceLog.h"
#include "Media/Audio/Frame.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace Media::Audio::Devices {

namespace {

constexpr snd_pcm_uframes_t kPeriod = AlsaAudioDeviceModule::kRate / 100;

std::string hint(void* h, const char* id)
{
    char* v = snd_device_name_get_hint(h, id);
    std::string out = v ? v : "";
    free(v);
    return out;
}

} // namespace

AlsaAudioDeviceModule::~AlsaAudioDeviceModule()
{
    terminate();
}

int32_t AlsaAudioDeviceModule::init()
{
    if (refreshDevices() != 0) return -1;
    m_initialized = true;
    return 0;
}

int32_t AlsaAudioDeviceModule::terminate()
{
    stopRecording();
    stopPlayout();
    m_initialized = false;
    return 0;
}

int32_t AlsaAudioDeviceModule::refreshDevices()
{
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return -1;
    std::vector<Device> playout, recording;
    for (void** h = hints; *h; ++h) {
        const std::string name = hint(*h, "NAME");
        if (name.empty()) continue;
        std::string desc = hint(*h, "DESC");
        std::replace(desc.begin(), desc.end(), '\n', ' ');
        const std::string io = hint(*h, "IOID"); // empty: both directions
        Device d{desc.empty() ? name : desc, name};
        auto add = [&](std::vector<Device>& list) {
            if (name == "default")
                list.insert(list.begin(), d);
            else
                list.push_back(d);
        };
        if (io.empty() || io == "Output") add(playout);
        if (io.empty() || io == "Input") add(recording);
    }
    snd_device_name_free_hint(hints);
    setLists(std::move(playout), std::move(recording));
    return 0;
}

_snd_pcm* AlsaAudioDeviceModule::openPcm(const std::string& name, bool playback)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), playback ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE, 0) < 0)
        return nullptr;
    // 48 kHz mono with 10 ms periods; latency 40 ms.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, 40000) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

int32_t AlsaAudioDeviceModule::startPlayout()
{
    if (!m_playoutInitialized) return -1;
    if (m_playing) return 0;
    m_playPcm = openPcm(selectedGuid(true), true);
    if (!m_playPcm) {
        TraceLog::print(TraceSeverity::Warning, "ALSA: cannot open playout on %s", selectedGuid(true).c_str());
        return -1;
    }
    m_playing = true;
    m_playoutThread = std::thread([this] { playoutLoop(); });
    return 0;
}

int32_t AlsaAudioDeviceModule::stopPlayout()
{
    m_playing = false;
    if (m_playoutThread.joinable()) m_playoutThread.join();
    if (m_playPcm) {
        snd_pcm_close(m_playPcm);
        m_playPcm = nullptr;
    }
    m_playoutInitialized = false;
    return 0;
}

int32_t AlsaAudioDeviceModule::startRecording()
{
    if (!m_recordingInitialized) return -1;
    if (m_recording) return 0;
    m_capturePcm = openPcm(selectedGuid(false), false);
    if (!m_capturePcm) {
        TraceLog::print(TraceSeverity::Warning, "ALSA: cannot open capture on %s", selectedGuid(false).c_str());
        return -1;
    }
    m_recording = true;
    m_captureThread = std::thread([this] { captureLoop(); });
    return 0;
}

int32_t AlsaAudioDeviceModule::stopRecording()
{
    m_recording = false;
    if (m_captureThread.joinable()) m_captureThread.join();
    if (m_capturePcm) {
        snd_pcm_close(m_capturePcm);
        m_capturePcm = nullptr;
    }
    m_recordingInitialized = false;
    return 0;
}

void AlsaAudioDeviceModule::playoutLoop()
{
    Frame block;
    static_cast<void>(block.reset(kRate, 1));
    while (m_playing) {
        pullPlayout(block.samples().data(), kPeriod, kRate);
        snd_pcm_sframes_t n = snd_pcm_writei(m_playPcm, block.samples().data(), kPeriod);
        if (n < 0 && snd_pcm_recover(m_playPcm, int(n), 1) < 0) break;
    }
}

void AlsaAudioDeviceModule::captureLoop()
{
    Frame block;
    static_cast<void>(block.reset(kRate, 1));
    while (m_recording) {
        snd_pcm_sframes_t n = snd_pcm_readi(m_capturePcm, block.samples().data(), kPeriod);
        if (n < 0) {
            if (snd_pcm_recover(m_capturePcm, int(n), 1) < 0) break;
            continue;
        }
        if (snd_pcm_uframes_t(n) < kPeriod) std::fill(block.samples().begin() + n, block.samples().end(), int16_t(0));
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_transport) {
            uint32_t newLevel = 0;
            m_transport->recordedDataAvailable(block.samples().data(), kPeriod, 2, 1, kRate, 0, 0, 0, false, newLevel);
        }
    }
}

int32_t AlsaAudioDeviceModule::maxSpeakerVolume(uint32_t& volume) const
{
    volume = 0;
    return -1;
}

int32_t AlsaAudioDeviceModule::speakerVolume(uint32_t& volume) const
{
    volume = 0;
    return -1;
}

int32_t AlsaAudioDeviceModule::setSpeakerVolume(uint32_t)
{
    return -1;
}

int32_t AlsaAudioDeviceModule::maxMicrophoneVolume(uint32_t& volume) const
{
    volume = 0;
    return -1;
}

int32_t AlsaAudioDeviceModule::microphoneVolume(uint32_t& volume) const
{
    volume = 0;
    return -1;
}

int32_t AlsaAudioDeviceModule::setMicrophoneVolume(uint32_t)
{
    return -1;
}

} // namespace Media::Audio::Devices

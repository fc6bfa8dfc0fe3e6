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

AlsaAudioDeviceModule::AlsaAudioDeviceModule(std::shared_ptr<AlsaMixerIo> mixer, Lister lister)
    : m_mixer(std::move(mixer)), m_lister(std::move(lister))
{}

AlsaAudioDeviceModule::~AlsaAudioDeviceModule()
{
    terminate();
}

int32_t AlsaAudioDeviceModule::init()
{
    if (refreshDevices() != 0) return -1;
    m_initialized = true;
    if (!m_monitor.Start([this](const std::string&, const std::string&) { soundDevicesChanged(); }))
        TraceLog::print(TraceSeverity::Warning, "ALSA: no hot-plug events without udev");
    return 0;
}

int32_t AlsaAudioDeviceModule::terminate()
{
    m_monitor.Stop();
    stopRecording();
    stopPlayout();
    m_initialized = false;
    return 0;
}

std::optional<AlsaAudioDeviceModule::Lists> AlsaAudioDeviceModule::pcmHints()
{
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0) return std::nullopt;
    Lists lists;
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
        if (io.empty() || io == "Output") add(lists.playout);
        if (io.empty() || io == "Input") add(lists.recording);
    }
    snd_device_name_free_hint(hints);
    return lists;
}

int32_t AlsaAudioDeviceModule::refreshDevices()
{
    auto lists = m_lister();
    if (!lists) return -1;
    setLists(std::move(lists->playout), std::move(lists->recording));
    return 0;
}

void AlsaAudioDeviceModule::soundDevicesChanged()
{
    const auto lists = m_lister();
    if (!lists) return;
    DeviceChangeObserver* tell = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (lists->playout != m_playoutList || lists->recording != m_recordingList) tell = m_observer;
    }
    if (tell) tell->onDevicesChanged();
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
    return startStream(
        true, "ALSAPLAY",
        [this] {
            m_playPcm = openPcm(selectedGuid(true), true);
            if (!m_playPcm)
                TraceLog::print(TraceSeverity::Warning, "ALSA: cannot open playout on %s", selectedGuid(true).c_str());
            return m_playPcm != nullptr;
        },
        [this] { playoutLoop(); });
}

int32_t AlsaAudioDeviceModule::stopPlayout()
{
    return stopStream(true, {}, [this] { closePcm(m_playPcm); });
}

int32_t AlsaAudioDeviceModule::startRecording()
{
    return startStream(
        false, "ALSAREC",
        [this] {
            m_capturePcm = openPcm(selectedGuid(false), false);
            if (!m_capturePcm)
                TraceLog::print(TraceSeverity::Warning, "ALSA: cannot open capture on %s", selectedGuid(false).c_str());
            return m_capturePcm != nullptr;
        },
        [this] { captureLoop(); });
}

int32_t AlsaAudioDeviceModule::stopRecording()
{
    return stopStream(false, {}, [this] { closePcm(m_capturePcm); });
}

void AlsaAudioDeviceModule::closePcm(_snd_pcm*& pcm)
{
    if (!pcm) return;
    snd_pcm_close(pcm);
    pcm = nullptr;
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

int32_t AlsaAudioDeviceModule::speakerVolume(uint32_t& volume) const
{
    return m_mixer.volume(selectedGuid(true), true, volume);
}

int32_t AlsaAudioDeviceModule::setSpeakerVolume(uint32_t volume)
{
    return m_mixer.setVolume(selectedGuid(true), true, volume);
}

int32_t AlsaAudioDeviceModule::microphoneVolume(uint32_t& volume) const
{
    return m_mixer.volume(selectedGuid(false), false, volume);
}

int32_t AlsaAudioDeviceModule::setMicrophoneVolume(uint32_t volume)
{
    return m_mixer.setVolume(selectedGuid(false), false, volume);
}

} // namespace Media::Audio::Devices

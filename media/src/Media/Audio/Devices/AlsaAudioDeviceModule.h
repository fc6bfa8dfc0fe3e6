#pragma once
// Media::Audio::Devices::AlsaAudioDeviceModule: the fallback when no PulseAudio server answers.
// Lists the ALSA PCM names (guid = the PCM name, name = its description), "default" first when it
// exists; opens the selected PCM at 48 kHz mono S16 with 10 ms periods and runs blocking reads and
// writes on a capture and a playout thread. No volume control: volume calls answer -1.
#include "Media/Audio/Devices/AudioDeviceModule.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

struct _snd_pcm;

namespace Media::Audio::Devices {

class AlsaAudioDeviceModule final : public AudioDeviceModule {
public:
    struct Device {
        std::string name;
        std::string guid;
    };

    static constexpr int kRate = 48000;

    AlsaAudioDeviceModule() = default;
    ~AlsaAudioDeviceModule() override;

    int32_t registerAudioCallback(AudioTransport* transport) override;
    int32_t init() override;
    int32_t terminate() override;
    bool initialized() const override { return m_initialized; }

    int16_t playoutDevices() override;
    int16_t recordingDevices() override;
    int32_t playoutDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t recordingDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t setPlayoutDevice(uint16_t index) override;
    int32_t setRecordingDevice(uint16_t index) override;
    int32_t refreshDevices() override;
    void setDeviceChangeObserver(DeviceChangeObserver*) override {}

    int32_t initSpeaker() override;
    bool speakerIsInitialized() const override { return m_speakerInitialized; }
    int32_t initMicrophone() override;
    bool microphoneIsInitialized() const override { return m_microphoneInitialized; }

    int32_t initPlayout() override;
    bool playoutIsInitialized() const override { return m_playoutInitialized; }
    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    bool playing() const override { return m_playing; }

    int32_t initRecording() override;
    bool recordingIsInitialized() const override { return m_recordingInitialized; }
    int32_t startRecording() override;
    int32_t stopRecording() override;
    bool recording() const override { return m_recordingOn; }

    int32_t maxSpeakerVolume(uint32_t& volume) const override;
    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
    int32_t maxMicrophoneVolume(uint32_t& volume) const override;
    int32_t microphoneVolume(uint32_t& volume) const override;
    int32_t setMicrophoneVolume(uint32_t volume) override;

private:
    static _snd_pcm* openPcm(const std::string& name, bool playback);
    std::string selected(bool playback) const;
    void playoutLoop();
    void captureLoop();

    mutable std::mutex m_lock;
    std::vector<Device> m_playout;
    std::vector<Device> m_recordingList;
    AudioTransport* m_transport = nullptr;
    uint16_t m_playoutIndex = 0;
    uint16_t m_recordingIndex = 0;

    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_speakerInitialized{false};
    std::atomic<bool> m_microphoneInitialized{false};
    std::atomic<bool> m_playoutInitialized{false};
    std::atomic<bool> m_recordingInitialized{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_recordingOn{false};
    _snd_pcm* m_playPcm = nullptr;
    _snd_pcm* m_capturePcm = nullptr;
    std::thread m_playoutThread;
    std::thread m_captureThread;
};

} // namespace Media::Audio::Devices

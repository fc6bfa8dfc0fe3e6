#pragma once
// Media::Audio::Devices::AlsaAudioDeviceModule: the fallback when no PulseAudio server answers.
// Lists the ALSA PCM names (guid = the PCM name, name = its description), "default" first when it
// exists; opens the selected PCM at 48 kHz mono S16 with 10 ms periods and runs blocking reads and
// writes on a capture and a playout thread. No volume control: volume calls answer -1.
#include "Media/Audio/Devices/DeviceModuleBase.h"

#include <thread>

struct _snd_pcm;

namespace Media::Audio::Devices {

class AlsaAudioDeviceModule final : public DeviceModuleBase {
public:
    static constexpr int kRate = 48000;

    AlsaAudioDeviceModule() = default;
    ~AlsaAudioDeviceModule() override;

    int32_t init() override;
    int32_t terminate() override;
    int32_t refreshDevices() override;
    // No hot-plug events.
    void setDeviceChangeObserver(DeviceChangeObserver*) override {}

    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    int32_t startRecording() override;
    int32_t stopRecording() override;

    int32_t maxSpeakerVolume(uint32_t& volume) const override;
    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
    int32_t maxMicrophoneVolume(uint32_t& volume) const override;
    int32_t microphoneVolume(uint32_t& volume) const override;
    int32_t setMicrophoneVolume(uint32_t volume) override;

private:
    static _snd_pcm* openPcm(const std::string& name, bool playback);
    void playoutLoop();
    void captureLoop();

    _snd_pcm* m_playPcm = nullptr;
    _snd_pcm* m_capturePcm = nullptr;
    std::thread m_playoutThread;
    std::thread m_captureThread;
};

} // namespace Media::Audio::Devices

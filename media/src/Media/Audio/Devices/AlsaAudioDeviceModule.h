#pragma once
// Media::Audio::Devices::AlsaAudioDeviceModule: the fallback when no PulseAudio server answers.
// Lists the ALSA PCM names (guid = the PCM name, name = its description), "default" first when it
// exists; opens the selected PCM at 48 kHz mono S16 with 10 ms periods and runs blocking reads and
// writes on a capture and a playout thread. Volumes go through the selected PCM's card mixer
// (AlsaMixer; -1 for a PCM without one). From init to terminate a udev monitor of the sound
// subsystem ("SNDDEVMON") lists the PCMs again on each event and tells the observer, on that
// thread, when the lists differ from the module's.
#include "Media/Audio/Devices/AlsaMixer.h"
#include "Media/Audio/Devices/DeviceModuleBase.h"
#include "Media/System/UdevMonitor.h"

#include <functional>
#include <optional>
#include <thread>

struct _snd_pcm;

namespace Media::Audio::Devices {

class AlsaAudioDeviceModule final : public DeviceModuleBase {
public:
    static constexpr int kRate = 48000;

    struct Lists {
        std::vector<Device> playout, recording;
    };
    // The PCMs as the system lists them now; none when it cannot.
    using Lister = std::function<std::optional<Lists>()>;

    explicit AlsaAudioDeviceModule(std::shared_ptr<AlsaMixerIo> mixer = AlsaMixerIo::machine(),
                                   Lister lister = pcmHints);
    ~AlsaAudioDeviceModule() override;

    int32_t init() override;
    int32_t terminate() override;
    int32_t refreshDevices() override;
    // A sound device came or went (the monitor's thread): lists again and tells the observer when
    // the lists changed.
    void soundDevicesChanged();
    // ALSA's PCM hints.
    static std::optional<Lists> pcmHints();

    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    int32_t startRecording() override;
    int32_t stopRecording() override;

    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
    int32_t microphoneVolume(uint32_t& volume) const override;
    int32_t setMicrophoneVolume(uint32_t volume) override;

private:
    static _snd_pcm* openPcm(const std::string& name, bool playback);
    static void closePcm(_snd_pcm*& pcm);
    void playoutLoop();
    void captureLoop();

    const AlsaMixer m_mixer;
    const Lister m_lister;
    System::UdevMonitor m_monitor{"sound", "SNDDEVMON"};
    _snd_pcm* m_playPcm = nullptr;
    _snd_pcm* m_capturePcm = nullptr;
};

} // namespace Media::Audio::Devices

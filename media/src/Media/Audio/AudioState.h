#pragma once
// Media::Audio::AudioState: binds the mixer, the processing module and the device module of one
// pipeline. Its transport is what the device module calls back (directly, or through a wrapper
// the owner registers). A sending stream starts recording, a receiving stream (a mixer source)
// starts playout; the last one of each stops it. Owner thread only; reference counted.
#include "Media/Audio/AudioSendSink.h"
#include "Media/Audio/AudioTransportImpl.h"
#include "Media/Audio/Devices/AudioDeviceModule.h"

namespace Media::Audio {

class AudioState : public RefObj {
public:
    struct Config {
        RefObj::Ptr<Mixer::AudioMixer> mixer;
        RefObj::Ptr<Processing::AudioProcessing> processing;
        RefObj::Ptr<Devices::AudioDeviceModule> deviceModule;
    };

    // Registers its own transport with the device module.
    explicit AudioState(Config config);
    ~AudioState() override;

    AudioTransport* audioTransport() { return &m_transport; }
    Mixer::AudioMixer* mixer() const { return m_config.mixer.get(); }
    Processing::AudioProcessing* processing() const { return m_config.processing.get(); }
    Devices::AudioDeviceModule* deviceModule() const { return m_config.deviceModule.get(); }

    void addSendingStream(AudioSendSink* stream);
    void removeSendingStream(AudioSendSink* stream);
    void addReceivingStream(Mixer::AudioMixer::Source* stream);
    void removeReceivingStream(Mixer::AudioMixer::Source* stream);

    // Off stops the device direction whatever streams exist; on starts it again when streams do.
    void setPlayout(bool enabled);
    void setRecording(bool enabled);

private:
    void updateRecording();
    void updatePlayout();

    Config m_config;
    AudioTransportImpl m_transport;
    size_t m_receiving = 0;
    bool m_playoutEnabled = true;
    bool m_recordingEnabled = true;
};

} // namespace Media::Audio

#include "Media/Audio/AudioState.h"

#include "Media/Audio/TraceLog.h"

namespace Media::Audio {

AudioState::AudioState(Config config) : m_config(std::move(config)), m_transport(m_config.mixer, m_config.processing)
{
    if (m_config.deviceModule) m_config.deviceModule->registerAudioCallback(&m_transport);
}

AudioState::~AudioState()
{
    if (m_config.deviceModule) {
        m_config.deviceModule->stopRecording();
        m_config.deviceModule->stopPlayout();
        m_config.deviceModule->registerAudioCallback(nullptr);
    }
}

void AudioState::addSendingStream(AudioSendSink* stream)
{
    m_transport.addSendSink(stream);
    updateRecording();
}

void AudioState::removeSendingStream(AudioSendSink* stream)
{
    m_transport.removeSendSink(stream);
    updateRecording();
}

void AudioState::addReceivingStream(Mixer::AudioMixer::Source* stream)
{
    if (m_config.mixer->addSource(stream)) ++m_receiving;
    updatePlayout();
}

void AudioState::removeReceivingStream(Mixer::AudioMixer::Source* stream)
{
    const size_t before = m_config.mixer->sourceCount();
    m_config.mixer->removeSource(stream);
    if (m_config.mixer->sourceCount() < before && m_receiving > 0) --m_receiving;
    updatePlayout();
}

void AudioState::setPlayout(bool enabled)
{
    m_playoutEnabled = enabled;
    updatePlayout();
}

void AudioState::setRecording(bool enabled)
{
    m_recordingEnabled = enabled;
    updateRecording();
}

void AudioState::updateRecording()
{
    Devices::AudioDeviceModule* adm = m_config.deviceModule.get();
    if (!adm) return;
    const bool want = m_recordingEnabled && m_transport.sendSinkCount() > 0;
    if (want && !adm->recording()) {
        if (adm->initRecording() != 0 || adm->startRecording() != 0)
            TraceLog::print(TraceSeverity::Error, "AudioState(%p): failed to start recording",
                            static_cast<void*>(this));
    } else if (!want && adm->recording()) {
        adm->stopRecording();
    }
}

void AudioState::updatePlayout()
{
    Devices::AudioDeviceModule* adm = m_config.deviceModule.get();
    if (!adm) return;
    const bool want = m_playoutEnabled && m_receiving > 0;
    if (want && !adm->playing()) {
        if (adm->initPlayout() != 0 || adm->startPlayout() != 0)
            TraceLog::print(TraceSeverity::Error, "AudioState(%p): failed to start playout", static_cast<void*>(this));
    } else if (!want && adm->playing()) {
        adm->stopPlayout();
    }
}

} // namespace Media::Audio

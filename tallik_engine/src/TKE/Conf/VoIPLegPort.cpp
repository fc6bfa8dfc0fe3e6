/*
 * Drives a call leg: it fills in the client's line data to start a call, adds or removes audio,
 * and passes audio settings to the session's engine. The agent, device and voice processing
 * methods get that engine from audio() and do nothing when it is null.
 */
#include "TKE/Conf/VoIPLegPort.h"

#include "Log/Log.h"
#include "SSE/SessionScreen.h"

namespace TKE::Conf {

int32_t VoIPLegPort::startCall(const LegLine& line)
{
    qv::VoIPClient::LineInfo info;
    info.sbcUrl = line.sbcUrl;
    info.toNumber = line.toNumber;
    info.userName = line.userName;
    info.userEmail = line.userEmail;
    info.userToken = line.userToken;
    info.chatMode = line.chatMode;
    return qv::VoIPClient::startCall(info, std::string());
}

void VoIPLegPort::setAudio(bool add)
{
    // Add and remove get the same one-entry map, so removal names exactly what was added.
    qv::MediaStateMap media;
    media[1] = qv::MediaState{1, 0, -1};
    if (add)
        addMedia(media);
    else
        removeMedia(media);
}

} // namespace TKE::Conf

namespace TKE::Conf {

qv::AudioEngine* VoIPLegPort::audio()
{
    auto* engine = dynamic_cast<qv::AudioEngine*>(getAudioEngine());
    // The cast gives null both for a missing engine and for one of another type. The flag lets the
    // warning out once per object, however often the methods below ask.
    if (!engine && !m_noAudioLogged) {
        m_noAudioLogged = true;
        LOG_WRN("TKE::Conf::VoIPLegPort[%p] the session has no audio engine", static_cast<void*>(this));
    }
    return engine;
}

void VoIPLegPort::attachAudioAgent(qv::AudioEngine::Agent* agent)
{
    qv::AudioEngine* engine = audio();
    if (!engine) return;
    // A null agent detaches: it is set first, then the three reports are switched off. A non-null
    // one switches them on.
    engine->setAgent(agent);
    const bool on = agent != nullptr;
    engine->enableActiveSpeakers(on);
    engine->enableAudioLevels(on);
    engine->enableNoiseSuppressionFeedback(on);
}

void VoIPLegPort::setRecordingDevice(const std::string& id, bool systemDefault)
{
    if (qv::AudioEngine* engine = audio()) engine->setRecordingDevice(id, systemDefault);
}

void VoIPLegPort::setPlayoutDevice(const std::string& id, bool systemDefault)
{
    if (qv::AudioEngine* engine = audio()) engine->setPlayoutDevice(id, systemDefault);
}

void VoIPLegPort::setVoiceProcessing(bool autoLevel, bool noiseReduction)
{
    qv::AudioEngine* engine = audio();
    if (!engine) return;
    engine->setAGC(autoLevel, 0);
    engine->setNoiseSuppression(noiseReduction, noiseReduction ? 4 : 2);
}

// Gives null also when the session's engine is not a SessionScreen, so callers must test the
// result.
qv::ScreenSharingEngine* VoIPLegPort::screenSharingEngine()
{
    auto* screen = dynamic_cast<qv::SSE::SessionScreen*>(getScreenSharingEngine());
    return screen ? &screen->engine() : nullptr;
}

} // namespace TKE::Conf

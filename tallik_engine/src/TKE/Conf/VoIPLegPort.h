#pragma once
// TKE::Conf::VoIPLegPort: the leg port over the VoIP layer's call client; forwards the client's
// call state, media state and RT text to the leg, and hands the leg's audio agent, devices and
// voice processing to the session's audio facade (the voice engine's qv::AudioEngine; without one
// they are logged and dropped), its video to the session's qv::VideoEngine and its screen-sharing
// agent to the session's screen-sharing engine (qv::SSE::SessionScreen's). Engine thread.
#include "TKE/Conf/LegPort.h"
#include "VoIPClient.h"

namespace TKE::Conf {

class VoIPLegPort : public LegPort, public qv::VoIPClient {
public:
    VoIPLegPort() = default;
    ~VoIPLegPort() override = default;

    void setEvents(LegPortEvents* events) override { m_events = events; }
    void attachAudioAgent(qv::AudioEngine::Agent* agent) override;
    int32_t startCall(const LegLine& line) override;
    void terminateCall() override { qv::VoIPClient::terminateCall(-1); }
    uint32_t sessionId() const override { return getSessionId(); }
    uint32_t nextRequestId() override { return qv::VoIPClient::nextRequestId(); }
    void sendMessage(const std::string& line) override { qv::VoIPClient::sendMessage(line); }
    void setAudio(bool add) override;
    void enableBroadcasting(int32_t media, bool enable, bool presenter, bool force) override
    {
        qv::VoIPClient::enableBroadcasting(media, enable, presenter, force);
    }
    void sendDTMF(const std::string& digits) override { qv::VoIPClient::sendDTMF(digits); }
    uint32_t videoDeviceCount() override { return static_cast<uint32_t>(videoDevices().size()); }
    // The session's video facade as the video engine's qv::VideoEngine, or null.
    qv::VideoEngine* videoEngine() override { return dynamic_cast<qv::VideoEngine*>(getVideoEngine()); }
    void setRecordingDevice(const std::string& id, bool systemDefault) override;
    void setPlayoutDevice(const std::string& id, bool systemDefault) override;
    void setVoiceProcessing(bool autoLevel, bool noiseReduction) override;
    // The engine of the session's screen-sharing facade, or null.
    qv::ScreenSharingEngine* screenSharingEngine() override;

    // qv::VoIPClient.
    void onStartCallResult(int32_t) override {}
    void onTerminateResult(int32_t) override {}
    void onCallStateChanged(int32_t state) override
    {
        if (m_events) m_events->onCallState(state);
    }
    void onMediaStateChanged(int32_t type, int32_t state) override
    {
        if (m_events) m_events->onMediaStateChanged(type, state);
    }
    void onRTMessage(const std::string& text) override
    {
        if (m_events) m_events->onRTMessage(text);
    }

private:
    // The session's audio facade as the voice engine's audio engine, or null (logged once).
    qv::AudioEngine* audio();

    LegPortEvents* m_events = nullptr;
    bool m_noAudioLogged = false;
};

} // namespace TKE::Conf

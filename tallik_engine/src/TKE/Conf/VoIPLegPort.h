#pragma once
// TKE::Conf::VoIPLegPort: the leg port over the VoIP layer's call client; forwards the client's
// call state, media state and RT text to the leg. Engine thread.
#include "TKE/Conf/LegPort.h"
#include "VoIPClient.h"

namespace TKE::Conf {

class VoIPLegPort : public LegPort, public qv::VoIPClient {
public:
    VoIPLegPort() = default;
    ~VoIPLegPort() override = default;

    void setEvents(LegPortEvents* events) override { m_events = events; }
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
    // The video engine is not wired to the leg yet: no camera.
    uint32_t videoDeviceCount() override { return 0; }
    void setRecordingDevice(const std::string&, bool) override {}
    void setPlayoutDevice(const std::string&, bool) override {}
    void setVoiceProcessing(bool, bool) override {}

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
    LegPortEvents* m_events = nullptr;
};

} // namespace TKE::Conf

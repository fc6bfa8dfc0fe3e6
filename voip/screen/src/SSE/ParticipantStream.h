#pragma once
// qv::SSE::ParticipantStream: the media engine's view of another participant's shared screen: the
// decoded pictures, cursor positions, application data and properties go to the call layer's
// agent on the codec thread. Named after the broadcaster's call session. refresh is called on the
// engine's loop and re-hands the last picture when none went to the agent for over a second, or
// when the agent asks for it (its images went nowhere until now).
#include "Qorvane/AParticipantStream.h"
#include "SSE/AgentStream.h"

namespace qv::SSE {

class Engine;

class ParticipantStream : public AgentStream<Qorvane::AParticipantStream, true> {
public:
    static constexpr uint64_t kRefreshMs = 1000;

    ParticipantStream(Engine& engine, std::string name, uint32_t broadcasterId);
    ~ParticipantStream() override;

    void refresh();
    uint32_t broadcasterId() const noexcept { return m_broadcasterId; }
    // Pictures handed to the agent (read on the codec thread, or after syncing it).
    uint32_t imagesSent() const noexcept { return m_imagesSent; }

protected:
    void app_onScreenDecoded() override;
    void app_onCursorPositions(const uint8_t* data, uint32_t size) override;
    void app_onAppData(const uint8_t* data, uint32_t size) override;
    void app_onProperty(uint32_t key, const uint8_t* data, uint32_t size) override;
    void setRemotePainterID(uint32_t id) override;

private:
    void handImage();

    uint32_t m_imagesSent = 0;
    uint64_t m_lastImageMs;
    uint32_t m_broadcasterId;
};

} // namespace qv::SSE

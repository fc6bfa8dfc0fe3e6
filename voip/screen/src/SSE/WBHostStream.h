#pragma once
// qv::SSE::WBHostStream: the media engine's whiteboard-only presenter stream, reporting to the call
// layer's agent on the codec thread. Named after the presenter's call session; its painter id is
// the clock's seconds at its making. sendProperty is called on the engine's loop.
#include "Qorvane/AWBHostStream.h"
#include "SSE/AgentSlot.h"

namespace qv::SSE {

class Engine;

class WBHostStream : public Qorvane::AWBHostStream {
public:
    WBHostStream(Engine& engine, uint32_t broadcasterId, uint32_t width, uint32_t height);
    ~WBHostStream() override;

    void setAgent(ScreenSharingEngine::Agent* agent);
    // False without a DP stream.
    bool sendProperty(uint32_t id, const uint8_t* data, uint32_t size);

protected:
    void app_attachQVStream(DP::QVStream* stream) override;
    void app_onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size) override;
    void app_onWhiteBoardChanged() override;
    void painterChanged() override;
    void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info) override;

private:
    ScreenSharingEngine::Painter painterHolder() const;

    AgentSlot m_agent;
};

} // namespace qv::SSE

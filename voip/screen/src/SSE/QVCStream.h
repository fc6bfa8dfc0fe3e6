#pragma once
// qv::SSE::QVCStream: the media engine's desktop stream: the presenter's own screen, captured and
// encoded on the capture thread, reporting to the call layer's agent there. Named after the
// presenter's call session. sendCursor, sendProperty and logStatistics are called on the engine's
// loop and hand their work to the capture thread.
#include "Qorvane/DesktopCaptureStream.h"
#include "SSE/AgentSlot.h"

namespace qv::SSE {

class Engine;

class QVCStream : public Qorvane::DesktopCaptureStream {
public:
    QVCStream(Engine& engine, uint32_t broadcasterId);
    ~QVCStream() override;

    void setAgent(ScreenSharingEngine::Agent* agent);
    void sendCursor(const std::vector<ScreenSharingEngine::Cursor>& cursors);
    // False without a DP stream.
    bool sendProperty(uint32_t id, const uint8_t* data, uint32_t size);
    void logStatistics();

protected:
    void app_attachQVStream(DP::QVStream* stream) override;
    void app_onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size) override;
    void painterChanged() override;
    void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info) override;
    void app_onWhiteBoardChanged() override;

private:
    ScreenSharingEngine::Painter painterHolder() const;

    AgentSlot m_agent;
};

} // namespace qv::SSE

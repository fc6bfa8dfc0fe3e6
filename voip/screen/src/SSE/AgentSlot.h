#pragma once
// qv::SSE::AgentSlot: the agent a screen-share stream adapter reports to, and the one way it is
// changed (on the stream's task thread): removing an installed agent tells it the stream stopped;
// installing one tells it the stream started (when a DP stream is attached) and hands it the
// painter.
#include "SSE/ScreenSharingEngine.h"

namespace qv::SSE {

class AgentSlot {
public:
    // who names the adapter in the log line ("SSE::QVCStream"), self is the stream.
    void change(ScreenSharingEngine::Agent* next, const char* who, const void* self, bool attached, uint32_t userId,
                const ScreenSharingEngine::Painter& painter);

    // The calls every adapter makes alike ("agent": only while one is installed).
    void attached(bool stream, uint32_t userId)
    {
        if (stream && m_agent) m_agent->onQVStreamStarted(userId);
    }
    void painterReady(const ScreenSharingEngine::Painter& painter)
    {
        if (m_agent) m_agent->onPainterReady(painter);
    }
    void whiteBoardChanged()
    {
        if (m_agent) m_agent->onWhiteBoardImageChanged();
    }
    void drawInfo(const WhiteBoard::LocalPainter::Nearest& info)
    {
        if (m_agent) m_agent->onDrawInfoReceived({info.x, info.y, info.owner, info.distance});
    }
    // Node data to the agent, else logged as ignored.
    void nodeData(const char* who, const void* self, uint32_t from, const uint8_t* data, uint32_t size);

    ScreenSharingEngine::Agent* get() const noexcept { return m_agent; }
    explicit operator bool() const noexcept { return m_agent != nullptr; }
    ScreenSharingEngine::Agent* operator->() const noexcept { return m_agent; }

private:
    ScreenSharingEngine::Agent* m_agent = nullptr;
};

} // namespace qv::SSE

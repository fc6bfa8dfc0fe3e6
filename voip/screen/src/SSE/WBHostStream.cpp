#include "SSE/WBHostStream.h"

#include "Log/Log.h"
#include "SSE/Engine.h"

#include <chrono>

namespace qv::SSE {

namespace {

uint32_t clockSeconds()
{
    const auto s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return s < 0 ? 0 : static_cast<uint32_t>(s);
}

} // namespace

WBHostStream::WBHostStream(Engine& engine, uint32_t broadcasterId, uint32_t width, uint32_t height)
    : AWBHostStream(engine, std::string(), clockSeconds(), width, height)
{
    m_name = std::to_string(broadcasterId);
    setTaskThread(engine.codecThread());
}

WBHostStream::~WBHostStream() = default;

ScreenSharingEngine::Painter WBHostStream::painterHolder() const
{
    ScreenSharingEngine::Painter p;
    p.local = m_painter;
    return p;
}

void WBHostStream::setAgent(ScreenSharingEngine::Agent* agent)
{
    run([this, agent] {
        m_agent.change(agent, "SSE::WBHostStream", this, m_stream != nullptr, m_myUserId, painterHolder());
    });
}

void WBHostStream::app_attachQVStream(DP::QVStream* stream)
{
    AWBHostStream::app_attachQVStream(stream);
    m_agent.attached(stream != nullptr, m_myUserId); // on an attach only
}

void WBHostStream::app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info)
{
    m_agent.drawInfo(info);
}

void WBHostStream::painterChanged()
{
    m_agent.painterReady(painterHolder());
}

void WBHostStream::app_onWhiteBoardChanged()
{
    m_agent.whiteBoardChanged();
}

void WBHostStream::app_onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size)
{
    m_agent.nodeData("SSE::WBHostStream", this, fromUserId, data, size);
}

bool WBHostStream::sendProperty(uint32_t id, const uint8_t* data, uint32_t size)
{
    if (postProperty(id, data, size)) return true;
    LOG_WRN("SSE::WBHostStream[%p] ignore stream property %u, QV stream is NULL", static_cast<void*>(this), id);
    return false;
}

} // namespace qv::SSE

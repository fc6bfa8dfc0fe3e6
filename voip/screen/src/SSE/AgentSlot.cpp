/*
 * Changes the agent of a stream adapter and passes node data to it, logging data that arrives with
 * none installed. The slot has no lock and relies on being used on the stream's task thread.
 */
#include "SSE/AgentSlot.h"

#include "Log/Log.h"

namespace qv::SSE {

void AgentSlot::change(ScreenSharingEngine::Agent* next, const char* who, const void* self, bool attached,
                       uint32_t userId, const ScreenSharingEngine::Painter& painter)
{
    LOG_DBG("%s[%p] change agent from %p to %p", who, self, static_cast<void*>(m_agent), static_cast<void*>(next));
    if (!next) {
        if (!m_agent) return;
        ScreenSharingEngine::Agent* old = m_agent;
        // Cleared before the call, so an agent that looks at the slot from onQVStreamStopped finds
        // it empty.
        m_agent = nullptr;
        old->onQVStreamStopped(userId);
        return;
    }
    m_agent = next;
    if (attached) m_agent->onQVStreamStarted(userId);
    m_agent->onPainterReady(painter);
}

void AgentSlot::nodeData(const char* who, const void* self, uint32_t from, const uint8_t* data, uint32_t size)
{
    if (m_agent)
        m_agent->onQVDataAvailable(data, size, from);
    else
        LOG_WRN("%s[%p] ignore %u bytes from %u, agent is NULL", who, self, size, from);
}

} // namespace qv::SSE

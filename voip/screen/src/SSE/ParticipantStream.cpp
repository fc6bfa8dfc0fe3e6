/*
 * Hands what the stream's thread decodes to the agent, and drops it with a warning while there is
 * none. New and repeated pictures both pass through handImage, which keeps the count and the time
 * of the last one in step. The engine's tick calls refresh, which posts its work to that same
 * thread.
 */
#include "SSE/ParticipantStream.h"

#include "Log/Log.h"
#include "SSE/Engine.h"
#include "Utils/Clock.h"

#include <cstring>

namespace qv::SSE {

// Starting the clock at construction keeps the first refresh from finding the picture overdue at
// once.
ParticipantStream::ParticipantStream(Engine& engine, std::string name, uint32_t broadcasterId)
    : AgentStream("SSE::ParticipantStream", engine), m_lastImageMs(Utils::monotonicMs()), m_broadcasterId(broadcasterId)
{
    m_name = std::move(name);
    setTaskThread(engine.codecThread());
}

ParticipantStream::~ParticipantStream() = default;

void ParticipantStream::setRemotePainterID(uint32_t id)
{
    AParticipantStream::setRemotePainterID(id);
    if (m_agent) m_agent->onRemotePainterID(id);
}

// The caller must have checked m_agent.
void ParticipantStream::handImage()
{
    m_agent->onScreenImage(m_decoder.image());
    ++m_imagesSent;
    m_lastImageMs = Utils::monotonicMs();
}

void ParticipantStream::app_onScreenDecoded()
{
    if (m_agent)
        handImage();
    else
        LOG_WRN("SSE::ParticipantStream[%p] screen decoded, but agent is NULL", static_cast<void*>(this));
}

void ParticipantStream::refresh()
{
    run([this] {
        // With the last picture handed over at 10000, a tick at 12500 repeats it, since 2500
        // exceeds 1000. Had one gone out at 12000, only the agent's own wish would repeat it.
        if (m_agent && m_ready && (Utils::monotonicMs() - m_lastImageMs > kRefreshMs || m_agent->wantsImage())) {
            LOG_DBG("SSE::ParticipantStream[%p] refresh deceded image for agent %p", static_cast<void*>(this),
                    static_cast<void*>(m_agent.get()));
            handImage();
        }
        LOG_EVT("SSE::ParticipantStream[%p] sent %u images to agent", static_cast<void*>(this), m_imagesSent);
    });
}

void ParticipantStream::app_onCursorPositions(const uint8_t* data, uint32_t size)
{
    if (!m_agent) {
        LOG_WRN("SSE::ParticipantStream[%p] drop new cursror position, agent is NULL", static_cast<void*>(this));
        return;
    }
    // Eight bytes make one cursor, so 20 bytes give two and the last four are ignored. memcpy is
    // used because the data need not be aligned.
    std::vector<ScreenSharingEngine::Cursor> cursors(size / 8);
    for (size_t i = 0; i < cursors.size(); ++i) {
        std::memcpy(&cursors[i].x, data + i * 8, 4);
        std::memcpy(&cursors[i].y, data + i * 8 + 4, 4);
    }
    m_agent->onCursorPositions(cursors);
}

void ParticipantStream::app_onAppData(const uint8_t* data, uint32_t size)
{
    if (m_agent)
        m_agent->onQVDataAvailable(data, size, 0);
    else
        LOG_WRN("SSE::ParticipantStream[%p] ignore stream app data %u bytes, agent is NULL", static_cast<void*>(this),
                size);
}

void ParticipantStream::app_onProperty(uint32_t key, const uint8_t* data, uint32_t size)
{
    if (m_agent)
        m_agent->onQVPropertyChanged(key, data, size);
    else
        LOG_WRN("SSE::ParticipantStream[%p] ignore stream property %u, agent is NULL", static_cast<void*>(this), key);
}

} // namespace qv::SSE

/*
 * Packs cursor positions and gathers encoder figures for the presenter's desktop stream, posting
 * the work on both to the stream's own thread.
 */
#include "SSE/QVCStream.h"

#include "Log/Log.h"
#include "SSE/Engine.h"

#include <cstring>

namespace qv::SSE {

QVCStream::QVCStream(Engine& engine, uint32_t broadcasterId)
    : AgentStream("SSE::QVCStream", engine, std::string())
{
    m_name = std::to_string(broadcasterId);
}

QVCStream::~QVCStream() = default;

void QVCStream::sendCursor(const std::vector<ScreenSharingEngine::Cursor>& cursors)
{
    if (!dpStreamId()) {
        LOG_WRN("SSE::QVCStream[%p] ignore cursors, QV stream is NULL", static_cast<void*>(this));
        return;
    }
    // Each cursor takes eight bytes, x then y in the machine's byte order, matching what
    // ParticipantStream unpacks; two cursors make 16.
    std::vector<uint8_t> bytes(cursors.size() * 8);
    for (size_t i = 0; i < cursors.size(); ++i) {
        std::memcpy(&bytes[i * 8], &cursors[i].x, 4);
        std::memcpy(&bytes[i * 8 + 4], &cursors[i].y, 4);
    }
    // The bytes move into the task, so the caller's list may go away before it runs.
    run([this, bytes = std::move(bytes)] { app_sendCursorPositions(bytes); });
}

void QVCStream::logStatistics()
{
    run([this] {
        // The mask keeps the count from turning negative, so -1 can only mean that there is no DP
        // stream.
        const int32_t net = m_stream ? static_cast<int32_t>(m_stream->getSentFrames() & 0x7FFFFFFFu) : -1;
        LOG_EVT("SSE::QVCStream[%p] encoded %u images, sent to DP %u, sent to NET %i, stats: %u/%u/%u, %u",
                static_cast<void*>(this), m_encoder.encodedImages(), m_encoder.sentFrames(), net, m_encoder.minMs(),
                m_encoder.avgMs(), m_encoder.maxMs(), m_encoder.lastMs());
    });
}

} // namespace qv::SSE

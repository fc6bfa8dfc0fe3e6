/*
 * Collects elements behind a blank prefix and turns them into one numbered frame per flush. The
 * session receives the encoded frame, queues it and sends it if connected.
 */
#include "XFL/BaseFrameWriter.h"

#include "Log/Log.h"
#include "XFL/BaseSession.h"
#include "XFL/LogMask.h"
#include "XFL/Names.h"
#include "XFL/OutFrame.h"

#include <cstdio>
#include <cstring>

namespace XFL {

BaseFrameWriter::BaseFrameWriter(BaseSession& session) : m_session(session)
{
    m_text.reserve(2048);
    m_text.assign(kReserved, ' ');
}

std::string& BaseFrameWriter::out()
{
    if (m_text.size() > kFlushAt) flush();
    return m_text;
}

void BaseFrameWriter::flush()
{
    // Taking the number here keeps it equal to lastOutId, which writeFrame() insists on.
    uint32_t id = ++m_session.lastOutId;
    char tag[kReserved + 1];
    int n = std::snprintf(tag, sizeof tag, "<frame id=\"%u\" ack=\"%u\">", id, m_session.lastReceivedId);
    size_t len = n < 0 ? 0 : static_cast<size_t>(n) > kReserved ? kReserved : static_cast<size_t>(n);
    // The tag is right-aligned against the first element: with id 7 and ack 3 it takes 22
    // characters and starts at 42.
    size_t start = kReserved - len;
    std::memcpy(m_text.data() + start, tag, len);
    m_text += Names::frameEnd;
    const char* text = m_text.data() + start;
    uint32_t size = static_cast<uint32_t>(m_text.size() - start);
    OutFrame* frame = m_session.makeFrame(text, size, id);
    bool sent = m_session.writeFrame(frame);
    if (Log::enabled(Log::IO1)) {
        std::string shown = maskSecrets(text, size);
        if (sent)
            LOG_IO1("XFL::BaseSession[%p] sent data to [%p]: %.*s", static_cast<void*>(&m_session),
                    static_cast<void*>(m_session.connection()), static_cast<int>(shown.size()), shown.data());
        else
            LOG_IO1("XFL::BaseSession[%p] append data to output queue: %.*s", static_cast<void*>(&m_session),
                    static_cast<int>(shown.size()), shown.data());
    }
    // Comes last because text points into this buffer and the log above still reads it.
    m_text.assign(kReserved, ' ');
}

} // namespace XFL

/*
 * Connects WebSocket events to the session. Opening attaches the stream, which also resends queued
 * frames, and each text message runs through the session's parser as a complete document. Once the
 * stream disconnects the session pointer is null, and later data is only logged. Message text is
 * masked before it is logged.
 */
#include "XFL/WSProtocol.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "XFL/BaseFrameParser.h"
#include "XFL/LogMask.h"
#include "XFL/WSSession.h"
#include "XML/Parser.h"

#include <cstring>

namespace XFL {

void WSProtocol::onOpen()
{
    if (session && m_stream) session->attachConnection(m_stream);
}

void WSProtocol::onDisconnected(ASIO::IOStream* stream)
{
    // Forget the session first: detaching takes this protocol off the stream.
    WSSession* s = session;
    session = nullptr;
    if (s) s->detachConnection(stream);
}

void WSProtocol::onFrameData(uint32_t op, const uint8_t* data, uint32_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    if (!session) {
        if (Log::enabled(Log::FLT)) {
            std::string shown = maskSecrets(text, size);
            LOG_FLT("XFL::WSSession[%p] received frame data, but session not assigned. Type %u (%u bytes) from "
                    "[%p]:%.*s",
                    static_cast<void*>(session), op, size, static_cast<void*>(m_stream), static_cast<int>(shown.size()),
                    shown.data());
        }
        return;
    }
    // On the server side acknowledgements are kept out of the log. The size test comes first so
    // that memcmp never reads past a short message.
    bool serverAck = !session->maskFrames && (size <= 4 || std::memcmp(text, "<ack", 4) == 0);
    if (!serverAck && Log::enabled(Log::IO1)) {
        std::string shown = maskSecrets(text, size);
        LOG_IO1("XFL::WSSession[%p] on receive frame data %u (%u bytes) from [%p]:%.*s", static_cast<void*>(session),
                op, size, static_cast<void*>(m_stream), static_cast<int>(shown.size()), shown.data());
    }
    if (op == Text) {
        BaseFrameParser& root = session->parser();
        // Depth and the frame flag survive in the session's parser, so a previous document that
        // ended early would otherwise misplace these elements.
        root.reset();
        XML::Parser parser;
        parser.parseBuffer(data, size, &root);
    } else if (op == Close) {
        // The status is big-endian: bytes 0x03 0xE9 give 1001. A close without a status counts as
        // 0 and takes the plain logging branch.
        uint32_t status = size >= 2 ? (static_cast<uint32_t>(data[0]) << 8 | data[1]) : 0;
        if (status == 1001) {
            LOG_DBG("XFL::WSSession[%p] user leave or reload the page (con: %p)", static_cast<void*>(session),
                    static_cast<void*>(m_stream));
            onGoingAway();
        } else {
            LOG_DBG("XFL::WSSession[%p] receive CLOSE frame with code %u (con: %p)", static_cast<void*>(session),
                    status, static_cast<void*>(m_stream));
        }
    } else {
        LOG_WRN("XFL::WSSession[%p] ignore frame type %u", static_cast<void*>(session), op);
    }
}

} // namespace XFL

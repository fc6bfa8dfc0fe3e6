/*
 * Encodes session frames as WebSocket text and sends bare acknowledgements. Numbered frames are
 * returned for the queue, whereas acknowledgements go straight to the stream and are not repeated
 * after a reconnect.
 */
#include "XFL/WSSession.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "Protocols/WEBSocket.h"
#include "Utils/Buffer.h"
#include "XFL/OutFrame.h"

#include <cstdio>

namespace XFL {

OutFrame* WSSession::makeFrame(const char* text, uint32_t size, uint32_t id)
{
    auto* frame = new OutFrame(id);
    try {
        Protocols::WEBSocket::encodeFrame(*frame, true, Protocols::WEBSocket::Text, maskFrames, text, size);
    } catch (...) {
        // The new frame holds a single reference, so this deletes it.
        frame->release();
        throw;
    }
    return frame;
}

void WSSession::sendText(const char* text, uint32_t size, bool mask)
{
    // Uses the stream unchecked; both callers return early without one.
    Utils::Buffer* b = stream->newBuffer(0, 0);
    try {
        Protocols::WEBSocket::encodeFrame(*b, true, Protocols::WEBSocket::Text, mask, text, size);
    } catch (...) {
        b->release();
        throw;
    }
    stream->sendBuffer(b);
}

void WSSession::onAck(uint32_t id)
{
    BaseSession::onAck(id);
    // The client stays silent here, otherwise the two sides would answer each other's
    // acknowledgements endlessly.
    if (maskFrames || !stream) return;
    char ack[32];
    int n = std::snprintf(ack, sizeof ack, "<ack lrfId=\"%u\" />", lastReceivedId);
    LOG_IO2("XFL::WSSession[%p] do ACK %u <-> %u with connection %p", static_cast<void*>(this), id, lastReceivedId,
            static_cast<void*>(stream.get()));
    sendText(ack, static_cast<uint32_t>(n), false);
}

void WSSession::sendAck()
{
    if (!stream) return;
    // The longest number has 10 digits, giving 26 characters plus the terminator.
    char ack[32];
    int n = std::snprintf(ack, sizeof ack, "<ack lrfId=\"%u\" />", lastReceivedId);
    if (maskFrames)
        LOG_IO2("XFL::WSSession[%p] sent data to [%p]: %s", static_cast<void*>(this), static_cast<void*>(stream.get()),
                ack);
    sendText(ack, static_cast<uint32_t>(n), maskFrames);
}

} // namespace XFL

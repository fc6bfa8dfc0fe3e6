#pragma once
// XFL::WSProtocol: the WebSocket that feeds an XFL session: each text message is parsed as one
// XML document by the session's parser; open and disconnect attach and detach the connection.
// The session is not owned; its user sets it. Thread: the loop of its stream.
#include "Protocols/WEBSocket.h"

namespace XFL {

class WSSession;

class WSProtocol : public Protocols::WEBSocket {
public:
    WSProtocol(uint32_t initialSize, uint32_t maximumSize) : WEBSocket(initialSize, maximumSize) {}

    void onOpen() override;
    void onFrameData(uint32_t opcode, const uint8_t* data, uint32_t size) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    // The peer closed with status 1001.
    virtual void onGoingAway() {}

    WSSession* session = nullptr;
};

} // namespace XFL

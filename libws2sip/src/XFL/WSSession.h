#pragma once
// XFL::WSSession: an XFL session whose frames travel as WebSocket text frames. The client side
// masks its frames and echoes no acknowledgement; the server side answers every incoming
// acknowledgement with its own. Thread: the loop of the attached connection.
#include "XFL/BaseSession.h"

namespace XFL {

class WSSession : public BaseSession {
public:
    explicit WSSession(bool maskFrames) : maskFrames(maskFrames) {}

    OutFrame* makeFrame(const char* text, uint32_t size, uint32_t id) override;
    void onAck(uint32_t id) override;
    // Sends "<ack lrfId=.../>" with lastReceivedId on the connection, if any; not queued.
    void sendAck();

    const bool maskFrames;

private:
    void sendText(const char* text, uint32_t size, bool mask);
};

} // namespace XFL

#pragma once
// WS2SIP::FrameWriter: writes WS2SIP elements into the session's next XFL frame. Each writer
// flushes first when the frame is already large; the owner calls flush() when a frame is
// complete. Thread: the session's.
#include "WS2SIP/Records.h"
#include "XFL/BaseFrameWriter.h"

#include <cstdint>
#include <string>

namespace WS2SIP {

class Session;

class FrameWriter : public XFL::BaseFrameWriter {
public:
    explicit FrameWriter(Session& session);

    void writeHello(const Hello& hello);
    void writeInvite(const std::string& sdp);
    void writeMessage(const std::string& text);
    void writeResponse(int32_t status, const std::string& body);
    void writeStoped(const std::string& reason);
    void writeVqr(const std::string& report);
    void writeChatMsg(const ChatMsg& msg);

private:
    Session& m_ws2sip;
};

} // namespace WS2SIP

#pragma once
// WS2SIP::Session: the XFL session of the signalling channel, with the WS2SIP writer and parser.
// peerVersion is the version the peer last announced in a hello or welcome.
// Thread: the loop of the attached connection.
#include "XFL/WSSession.h"

#include <cstdint>

namespace WS2SIP {

class FrameParser;
class FrameParserListener;
class FrameWriter;

class Session : public XFL::WSSession {
public:
    Session(bool maskFrames, FrameParserListener& listener);

    FrameWriter& frameWriter() { return *m_frameWriter; }
    FrameParser& frameParser() { return *m_frameParser; }

    uint32_t peerVersion = 0;

private:
    FrameWriter* m_frameWriter;
    FrameParser* m_frameParser;
};

} // namespace WS2SIP

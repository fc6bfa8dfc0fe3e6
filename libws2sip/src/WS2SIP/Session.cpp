/*
 * Replaces the parser and writer the base session created with signalling ones, which the base
 * session then owns and deletes.
 */
#include "WS2SIP/Session.h"

#include "WS2SIP/FrameParser.h"
#include "WS2SIP/FrameWriter.h"

namespace WS2SIP {

Session::Session(bool maskFrames, FrameParserListener& listener)
    : WSSession(maskFrames), m_frameWriter(new FrameWriter(*this)), m_frameParser(new FrameParser(*this, listener))
{
    setWriter(m_frameWriter);
    setParser(m_frameParser);
}

} // namespace WS2SIP

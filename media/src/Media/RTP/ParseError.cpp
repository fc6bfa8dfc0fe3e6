#include "Media/RTP/ParseError.h"

namespace Media::RTP {

const char* toString(ParseError error)
{
    switch (error) {
    case ParseError::None: return "none";
    case ParseError::TooShort: return "too short";
    case ParseError::BadVersion: return "bad version";
    case ParseError::CsrcPastEnd: return "CSRC list past the end";
    case ParseError::ExtensionPastEnd: return "extension past the end";
    case ParseError::BadPadding: return "bad padding";
    case ParseError::BadLength: return "bad length";
    case ParseError::BadFirstPacket: return "compound does not start with SR or RR";
    case ParseError::BadPayloadType: return "bad payload type";
    }
    return "unknown";
}

} // namespace Media::RTP

#include "Error.h"

namespace qv {

const char* toString(Error error)
{
    switch (error) {
    case Error::NoTransport: return "Failed to setup RTP transport";
    case Error::UnknownClient: return "VoIP client not found";
    case Error::SipEngineDown: return "Failed to start SIP engine";
    case Error::BadNumber: return "bad lexical cast: source type value could not be interpreted as target";
    case Error::MalformedRequest: return "malformed RT request format";
    }
    return "unknown";
}

} // namespace qv

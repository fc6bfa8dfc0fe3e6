#include "Error.h"

namespace qv {

const char* toString(Error error)
{
    switch (error) {
    case Error::NoTransport: return "Failed to setup RTP transport";
    case Error::UnknownClient: return "VoIP client not found";
    case Error::SipEngineDown: return "Failed to start SIP engine";
    }
    return "unknown";
}

} // namespace qv

/*
 * Gives each refusal a fixed log text, with a general one for a value outside the enum.
 */
#include "SSE/Error.h"

namespace qv::SSE {

const char* toString(Error error)
{
    switch (error) {
    case Error::GatewayHasNoHost: return "no host";
    case Error::PlainNotAllowed:
        return "DPConnector::Channel::connect() - a direct DP connection needs a certificate to check";
    }
    return "unknown screen sharing error";
}

} // namespace qv::SSE

/*
 * Maps each signalling and media error code to a fixed English text for logs and failure messages.
 * The texts are string literals, so the returned pointer stays valid for the life of the process
 * and must not be freed. MediaEngine::applyDestination, for one, puts the NoTransport text at the
 * head of its failure message.
 */
#include "Error.h"

namespace qv {

const char* toString(Error error)
{
    // There is no default case, so a compiler that checks enum switches can point out a new code
    // without a text. A value outside the list falls through to "unknown", so the result is never
    // null.
    switch (error) {
    case Error::NoTransport: return "Failed to setup RTP transport";
    case Error::UnknownClient: return "VoIP client not found";
    case Error::SipEngineDown: return "Failed to start SIP engine";
    case Error::BadNumber: return "bad lexical cast: source type value could not be interpreted as target";
    case Error::MalformedRequest: return "malformed RT request format";
    case Error::MissingAttribute: return "Failed to find attribute in notice";
    case Error::BadNoticeNumber: return "bad number";
    case Error::BadBoolean: return "bad boolean value";
    case Error::BadInteger: return "bad integer value";
    case Error::BadMediaPort: return "wrong media port";
    case Error::BadMediaAddress: return "wrong media address";
    case Error::UnknownCodec: return "Couldn't find codec";
    case Error::NoOfferedMedia: return "Couldn't init Media Params from SDP offer";
    case Error::NoOfferedCrypto: return "Failed to init crypto suites from SDP offer";
    case Error::MalformedCrypto: return "malformed crypto format";
    case Error::Keying: return "SDES keying failed";
    case Error::NoRemoteCrypto: return "Remote crypto details have been missed";
    case Error::NoMediaFactory: return "No media parameter factory installed";
    case Error::MediaNotAnswered: return "Failed to establish call with media type";
    case Error::AllMediaRejected: return "Remote party rejects all media types";
    case Error::NoEndpoint: return "No endpoint for type";
    case Error::NoInternalEndpoint: return "No internall address for type";
    }
    return "unknown";
}

} // namespace qv

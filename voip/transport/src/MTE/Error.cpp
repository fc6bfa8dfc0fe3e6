#include "MTE/Error.h"

namespace qv::MTE {

const char* toString(Error error)
{
    switch (error) {
    case Error::HeaderTooShort: return "wrong RTP header size";
    case Error::BadVersion: return "wrong RTP header version";
    case Error::CsrcPastEnd: return "wrong RTP packet size";
    case Error::TooManyCsrcs: return "too many CSRCs";
    case Error::BufferTooSmall: return "wrong buffer size to seraialize RTP header";
    case Error::BadKeyLength: return "wrong crypto key length";
    case Error::SrtpSessionFailed: return "Failed to init srtp session";
    case Error::NoP2PTransport: return "P2P transport not found";
    case Error::NoDualTransport: return "Dual Transport transport not found";
    case Error::NoRandomSource: return "no secure random source for media keys";
    case Error::MalformedCrypto: return "malformed crypto format";
    case Error::MalformedCryptoKey: return "malformed crypto key format";
    case Error::UnsupportedSuite: return "unsupported crypto suite";
    case Error::NoCommonSuite: return "Crypto suites negotiation failure";
    case Error::BadBase64: return "bad base64 text";
    }
    return "unknown media transport error";
}

} // namespace qv::MTE

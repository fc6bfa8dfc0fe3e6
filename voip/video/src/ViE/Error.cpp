#include "ViE/Error.h"

namespace qv::ViE {

const char* toString(Error error)
{
    switch (error) {
    case Error::EmptyPayload: return "Malformed payload size: empty";
    case Error::MalformedVp8: return "Malformed VP8 packet";
    case Error::UnidentifiedSource: return "Unindentified source";
    case Error::BadCsrcList: return "Empty CSRC list";
    case Error::UnknownSourceType: return "Unknown stream's source type";
    case Error::RtcpTooShort: return "malformed header size";
    case Error::RtcpBadVersion: return "unsupported version";
    case Error::RtcpBadBlockSize: return "malformed block size";
    case Error::NoReceiveStream: return "Failed to create video receive stream";
    }
    return "unknown";
}

} // namespace qv::ViE

/*
 * Turns an Error value into a fixed English text through a single switch. The texts are string
 * literals, so the returned pointer stays valid for the whole run and must not be freed. A value
 * that matches no case gives "unknown" rather than null, so the result can go straight into a "%s"
 * format.
 */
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
    // This text and the next two do not mention RTCP, so a log line built from them needs its own
    // context to tell where the packet came from.
    case Error::RtcpTooShort: return "malformed header size";
    case Error::RtcpBadVersion: return "unsupported version";
    case Error::RtcpBadBlockSize: return "malformed block size";
    case Error::RtcpNoSpace: return "No space for RTCP entry";
    case Error::SourceTypeOutOfRange: return "Source type is out of range";
    case Error::NoReceiveStream: return "Failed to create video receive stream";
    case Error::EngineNotRunning: return "Video engine is not running";
    case Error::SendStreamExists: return "Video send stream already exists";
    case Error::NoSendStream: return "Failed to create send stream";
    case Error::CaptureModuleExists: return "Video capture module already exists";
    case Error::NoCapability: return "Video device has no capability";
    case Error::NoCaptureModule: return "Failed to create capture module for device";
    case Error::CaptureNotStarted: return "Failed to start capture module for device";
    case Error::NoExternalCapture: return "Failed to create external capture module";
    case Error::CapturerStarted: return "Capturer is already started";
    case Error::BadBitrate180p: return "bad conversion of ZN_BITRATE_180P";
    case Error::BadBitrate360p: return "bad conversion of ZN_BITRATE_360P";
    case Error::BadBitrate720p: return "bad conversion of ZN_BITRATE_720P";
    case Error::BadBitrate1080p: return "bad conversion of ZN_BITRATE_1080P";
    case Error::UnknownProfileType: return "Can't init ViE::Profile with unknown type";
    case Error::QualityOutOfRange: return "Quality type is out of range";
    case Error::StreamCountOutOfRange: return "Number of video streams is out of borders";
    case Error::TileSizesOrder: return "Wrong tile sizes order";
    }
    // The switch has no default label, which lets a compiler warn when a new enumerator lacks a
    // case. An integer cast to Error outside the listed values also ends here.
    return "unknown";
}

} // namespace qv::ViE

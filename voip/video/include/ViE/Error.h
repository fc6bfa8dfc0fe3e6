#pragma once
// qv::ViE::Error: why the video engine refused a packet or a request. toString gives the text the
// engine logs for it; where a value belongs to the refusal, the log line adds it after that text.

namespace qv::ViE {

enum class Error {
    EmptyPayload,          // an RTP packet without payload
    MalformedVp8,          // a VP8 payload descriptor or key-frame header that does not parse
    UnidentifiedSource,    // a conference packet without CSRC
    BadCsrcList,           // none or more than two CSRCs
    UnknownSourceType,     // a slot of 25 or more
    RtcpTooShort,          // an RTCP header shorter than 8 bytes
    RtcpBadVersion,        // an RTCP version other than 2
    RtcpBadBlockSize,      // an RTCP length running past the end
    RtcpNoSpace,           // an RTCP packet that does not fit the buffer it is written into
    SourceTypeOutOfRange,  // a source slot of 25 or more asked of the slot qualities
    NoReceiveStream,       // no call to receive on, or the call made no receive stream
    EngineNotRunning,      // no video engine, or one without a device manager
    SendStreamExists,      // a send stream started twice
    NoSendStream,          // the call made no send stream
    CaptureModuleExists,   // a capture module started twice
    NoCapability,          // the device offers no capability near the one asked for
    NoCaptureModule,       // the device manager made no capture module for the device
    CaptureNotStarted,     // the capture module did not start
    NoExternalCapture,     // no external capture module could be made
    CapturerStarted,       // the capturer started twice
    BadBitrate180p,        // ZN_BITRATE_180P is no 32-bit number
    BadBitrate360p,        // ZN_BITRATE_360P is no 32-bit number
    BadBitrate720p,        // ZN_BITRATE_720P is no 32-bit number
    BadBitrate1080p,       // ZN_BITRATE_1080P is no 32-bit number
    UnknownProfileType,    // a profile type outside 0 to 3
    QualityOutOfRange,     // a quality type above 2
    StreamCountOutOfRange, // a number of receive streams outside 1 to 25
    TileSizesOrder,        // a maximum tile lower than the minimum
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::ViE

#pragma once
// qv::ViE::Error: why the video engine refused a packet or a request. toString gives the text the
// engine logs for it; where a value belongs to the refusal, the log line adds it after that text.

namespace qv::ViE {

enum class Error {
    EmptyPayload,      // an RTP packet without payload
    MalformedVp8,      // a VP8 payload descriptor or key-frame header that does not parse
    UnidentifiedSource, // a conference packet without CSRC
    BadCsrcList,       // none or more than two CSRCs
    UnknownSourceType, // a slot of 25 or more
    RtcpTooShort,      // an RTCP header shorter than 8 bytes
    RtcpBadVersion,    // an RTCP version other than 2
    RtcpBadBlockSize,  // an RTCP length running past the end
    NoReceiveStream,   // no call to receive on, or the call made no receive stream
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::ViE

#pragma once
// qv::MTE::Error: why a media transport call (RTP header, SRTP context, debug command) did not
// do what was asked. toString gives the text the log carries.

namespace qv::MTE {

enum class Error {
    HeaderTooShort,     // fewer than the 12 bytes of an RTP fixed header
    BadVersion,         // RTP version field is not 2
    CsrcPastEnd,        // the CSRC list runs past the end of the packet
    TooManyCsrcs,       // more than 15 CSRCs to write
    BufferTooSmall,     // the buffer cannot hold the header to write
    BadKeyLength,       // an SRTP key that is empty or longer than the context holds
    SrtpSessionFailed,  // libsrtp refused the session
    NoP2PTransport,     // a debug command for a direct transport when none is live
    NoDualTransport,    // a debug command for a dual transport when none is live
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::MTE

#pragma once
// qv::MTE::Error: why a media transport call (RTP header, SRTP context, SDES keying, debug
// command) did not do what was asked. toString gives the text the log carries; a failure about a
// piece of the other side's text carries the whole line as its detail.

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
    NoRandomSource,     // the system gave no random bytes for a media key
    MalformedCrypto,    // a crypto line of fewer than three fields
    MalformedCryptoKey, // a crypto line whose key is not "inline:"
    UnsupportedSuite,   // a crypto line naming a suite we do not speak
    NoCommonSuite,      // no local suite the other side offers
    BadBase64,          // a key text with a character outside the base64 alphabet
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::MTE

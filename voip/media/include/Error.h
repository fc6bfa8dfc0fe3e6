#pragma once
// qv::Error: why a call or session step of the media engine failed. toString gives the text the
// engine logs for it; where a value belongs to the failure, the log line adds it after that text.

namespace qv {

enum class Error {
    NoTransport,      // an engine asked to send before it has an RTP transport
    UnknownClient,    // a VoIP client the session registry does not hold
    SipEngineDown,    // the SIP engine did not start
    BadNumber,        // an RT field that is no decimal number of its width
    MalformedRequest, // an RT request line of fewer than two fields
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv

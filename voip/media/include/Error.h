#pragma once
// qv::Error: why a call or session step of the media engine failed. toString gives the text the
// engine logs for it; where a value belongs to the failure (a name, a number, the refused text),
// the failure carries the whole line as its detail (Utils::Result::message()).

namespace qv {

enum class Error {
    NoTransport,      // an engine asked to send before it has an RTP transport
    UnknownClient,    // a VoIP client the session registry does not hold
    SipEngineDown,    // the SIP engine did not start
    BadNumber,        // an RT field that is no decimal number of its width
    MalformedRequest, // an RT request line of fewer than two fields
    MissingAttribute, // a notice without an attribute its step needs
    BadNoticeNumber,  // a notice or report number that is no 32-bit decimal
    BadBoolean,       // a notice flag other than 0 or 1
    BadInteger,       // a notice number of the media set that is no 32-bit decimal
    BadMediaPort,     // a media port past 65535
    BadMediaAddress,  // a media address that is no IP address
    UnknownCodec,     // an audio codec index the engine does not have
    NoOfferedMedia,   // a description with no media line we take
    NoOfferedCrypto,  // a secure media line without crypto lines
    MalformedCrypto,  // a crypto line of the wrong form (the transport's text in the detail)
    Keying,           // SDES keying refused (the transport's text in the detail)
    NoRemoteCrypto,   // an answer without crypto lines for a secure media
    NoMediaFactory,   // no media parameter factory installed
    MediaNotAnswered, // the answer's media differ from the committed set's
    AllMediaRejected, // the other side's offer leaves no media
    NoEndpoint,       // a media set asked for the endpoint of a media it does not have
    NoInternalEndpoint, // a media set asked for the internal address of a media it does not have
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv

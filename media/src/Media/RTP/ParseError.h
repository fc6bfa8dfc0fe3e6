#pragma once
// Media::RTP::ParseError: why an RTP or RTCP packet from the network was refused. Parsers never read
// past the end of what they were given; a refused packet is dropped and counted by its receiver.

namespace Media::RTP {

enum class ParseError {
    None,
    TooShort,         // shorter than a fixed header
    BadVersion,       // version field is not 2
    CsrcPastEnd,      // the CSRC list runs past the end
    ExtensionPastEnd, // the header extension runs past the end
    BadPadding,       // padding count is 0 or larger than what follows the header
    BadLength,        // an RTCP length field that does not match the data
    BadFirstPacket,   // an RTCP compound that does not start with SR or RR
    BadPayloadType,   // an RTCP packet type in the RTP range, or a malformed telephone event
};

[[nodiscard]] const char* toString(ParseError error);

} // namespace Media::RTP

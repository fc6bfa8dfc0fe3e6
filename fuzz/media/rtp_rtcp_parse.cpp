// Arbitrary bytes as an RTP packet, an RTCP compound and a telephone event. What parses must write
// back to a packet that parses to the same fields.
#include "FuzzLog.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/RTP/TelephoneEvent.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    using namespace Media::RTP;
    RtpPacket rtp;
    if (RtpPacket::parse(data, size, rtp) == ParseError::None) {
        const auto wire = rtp.serialize();
        RtpPacket again;
        if (RtpPacket::parse(wire.data(), wire.size(), again) != ParseError::None || again.payload != rtp.payload
            || again.csrcs != rtp.csrcs || again.extension != rtp.extension)
            std::abort();
        TelephoneEvent event;
        (void)TelephoneEvent::parse(rtp.payload.data(), rtp.payload.size(), event);
    }
    RtcpPacket rtcp;
    if (RtcpPacket::parse(data, size, rtcp) == ParseError::None) {
        const auto wire = rtcp.serialize();
        RtcpPacket again;
        if (RtcpPacket::parse(wire.data(), wire.size(), again) != ParseError::None
            || again.senderSsrc != rtcp.senderSsrc)
            std::abort();
    }
    return 0;
}

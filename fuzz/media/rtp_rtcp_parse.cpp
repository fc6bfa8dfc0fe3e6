// Arbitrary bytes as an RTP packet, an RTCP compound and a telephone event. What parses must write
// back to a packet that parses to the same fields. The bytes then go, twice, into a call with a
// receive stream for their SSRC (G.722, PCMU, events), which plays a few frames out.
#include "FuzzLog.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/RTP/TelephoneEvent.h"
#include "Media/Streams/Call.h"

#include <cstdint>
#include <cstdlib>

namespace {

class FixedClock final : public Media::Streams::Clock {
public:
    int64_t NowMs() const override { return 1700000000000; }
};

void deliver(const uint8_t* data, size_t size, uint32_t ssrc)
{
    using namespace Media::Streams;
    static FixedClock clock;
    auto call = Call::Create({{}, &clock, {}});
    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = ssrc;
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}, {0, {"PCMU", 8000, 1, {}}}};
    AudioReceiveStream* stream = call->CreateAudioReceiveStream(config);
    stream->Start();
    AudioSendStream::Config sendConfig;
    sendConfig.rtp.ssrc = ssrc;
    call->CreateAudioSendStream(sendConfig);
    for (int i = 0; i < 2; ++i) {
        call->Receiver()->DeliverPacket(MediaType::AUDIO, data, size, int64_t(i) * 20000);
        Media::Audio::Frame frame;
        for (int f = 0; f < 4; ++f) stream->getAudioFrame(48000, frame);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    using namespace Media::RTP;
    RtpPacket rtp;
    if (RtpPacket::parse(data, size, rtp) == ParseError::None) {
        const auto wire = rtp.serialize();
        RtpPacket again;
        if (RtpPacket::parse(wire.data(), wire.size(), again) != ParseError::None || again.payload != rtp.payload ||
            again.csrcs != rtp.csrcs || again.extension != rtp.extension)
            std::abort();
        TelephoneEvent event;
        (void)TelephoneEvent::parse(rtp.payload.data(), rtp.payload.size(), event);
        deliver(data, size, rtp.ssrc);
    }
    RtcpPacket rtcp;
    if (RtcpPacket::parse(data, size, rtcp) == ParseError::None) {
        const auto wire = rtcp.serialize();
        RtcpPacket again;
        if (RtcpPacket::parse(wire.data(), wire.size(), again) != ParseError::None ||
            again.senderSsrc != rtcp.senderSsrc)
            std::abort();
        deliver(data, size, rtcp.senderSsrc);
    }
    return 0;
}

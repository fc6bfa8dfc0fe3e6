// Arbitrary bytes as a run of RTP and RTCP packets of one call. The input is cut into packets,
// each a 3-byte head (length: 11 bits, the arrival step in ms: 7 bits, the frames to pull: 6 bits)
// and its bytes. Each packet must write back to a packet that parses to the same fields; then all
// go, in order and with advancing arrival times, into one call with a receive stream (G.722, PCMU,
// telephone events), which plays out between them. RTP packets carry the stream's SSRC so that they
// reach it.
#include "FuzzLog.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/RTP/TelephoneEvent.h"
#include "Media/Streams/Call.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSsrc = 0x1234abcd;

class StepClock final : public Media::Streams::Clock {
public:
    int64_t NowMs() const override { return nowMs; }
    int64_t nowMs = 1700000000000;
};

void roundTrip(const uint8_t* data, size_t size)
{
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
    }
    RtcpPacket rtcp;
    if (RtcpPacket::parse(data, size, rtcp) == ParseError::None) {
        const auto wire = rtcp.serialize();
        RtcpPacket again;
        if (RtcpPacket::parse(wire.data(), wire.size(), again) != ParseError::None ||
            again.senderSsrc != rtcp.senderSsrc)
            std::abort();
    }
}

// An RTP packet (version 2, not an RTCP type) gets the stream's SSRC.
void aimAtStream(std::vector<uint8_t>& packet)
{
    if (packet.size() < 12 || (packet[0] >> 6) != 2) return;
    const uint8_t type = packet[1] & 0x7f;
    if (type >= 72 && type <= 76) return; // RTCP 200–204 with the marker bit
    const uint8_t ssrc[4] = {uint8_t(kSsrc >> 24), uint8_t(kSsrc >> 16), uint8_t(kSsrc >> 8), uint8_t(kSsrc)};
    std::memcpy(packet.data() + 8, ssrc, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    using namespace Media::Streams;
    StepClock clock;
    auto call = Call::Create({{}, &clock, {}});
    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = kSsrc;
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}, {0, {"PCMU", 8000, 1, {}}}};
    AudioReceiveStream* stream = call->CreateAudioReceiveStream(config);
    stream->Start();
    AudioSendStream::Config sendConfig;
    sendConfig.rtp.ssrc = kSsrc + 1;
    call->CreateAudioSendStream(sendConfig);

    size_t at = 0;
    int64_t arrivalUs = 0;
    std::vector<uint8_t> packet;
    Media::Audio::Frame frame;
    while (at + 3 <= size) {
        const uint32_t head = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16;
        at += 3;
        const size_t length = std::min<size_t>(head & 0x7ff, size - at);
        const int64_t stepMs = (head >> 11) & 0x7f;
        const int pulls = int(head >> 18) & 0x3f;
        packet.assign(data + at, data + at + length);
        at += length;
        roundTrip(packet.data(), packet.size());
        aimAtStream(packet);
        arrivalUs += stepMs * 1000;
        clock.nowMs += stepMs;
        call->Receiver()->DeliverPacket(MediaType::AUDIO, packet.data(), packet.size(), arrivalUs);
        for (int f = 0; f < pulls % 8; ++f) stream->getAudioFrame(48000, frame);
    }
    return 0;
}

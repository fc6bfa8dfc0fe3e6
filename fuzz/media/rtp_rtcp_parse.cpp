// Arbitrary bytes as a run of RTP and RTCP packets of one call. The input is cut into packets,
// each a 3-byte head (length: 11 bits, the arrival step in ms: 7 bits, the frames to pull: 6 bits)
// and its bytes. Each packet must write back to a packet that parses to the same fields; then all
// go, in order and with advancing arrival times, into one call with a receive stream (G.722, PCMU,
// telephone events) and a send stream, which plays out between them. RTP packets carry the receive
// stream's SSRC so that they reach it; RTCP packets come from its sender and report on the send
// stream, so that both streams take them.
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

void putSsrc(std::vector<uint8_t>& packet, size_t at, uint32_t ssrc)
{
    const uint8_t bytes[4] = {uint8_t(ssrc >> 24), uint8_t(ssrc >> 16), uint8_t(ssrc >> 8), uint8_t(ssrc)};
    std::memcpy(packet.data() + at, bytes, 4);
}

// An RTP packet (version 2, not an RTCP type) gets the receive stream's SSRC. An RTCP packet
// comes from the receive stream's sender (its sender SSRC), and its first report block is about
// the send stream, so that both streams' RTCP handling is reached.
void aimAtStream(std::vector<uint8_t>& packet)
{
    if (packet.size() < 8 || (packet[0] >> 6) != 2) return;
    const uint8_t type = packet[1];
    if (type >= 192 && type <= 223) {
        putSsrc(packet, 4, kSsrc);
        const uint32_t blocks = packet[0] & 0x1f;
        if (type == 200 && blocks > 0 && packet.size() >= 32) putSsrc(packet, 28, kSsrc + 1);
        if (type == 201 && blocks > 0 && packet.size() >= 12) putSsrc(packet, 8, kSsrc + 1);
        return;
    }
    if (packet.size() < 12) return;
    putSsrc(packet, 8, kSsrc);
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

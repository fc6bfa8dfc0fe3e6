// A peer's retransmission stream (RFC 4588) through the call: routed to the receive stream and
// unwrapped when it was negotiated, an unknown SSRC when it was not.
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Call.h"
#include "Media/Video/TestPattern.h"
#include "Media/Video/VideoEncoder.h"
#include "Media/Video/Vp8Packetizer.h"
#include "SimClock.h"

#include <gtest/gtest.h>

using namespace Media::Video;
using Media::RTP::RtpPacket;
using Media::Streams::Call;
using Media::Streams::MediaType;
using Media::Streams::PacketReceiver;

namespace {

// The two SSRCs keep the media stream and its retransmission stream apart; one receive stream is
// set up to take both.
constexpr uint32_t kSsrc = 0x1111, kRtxSsrc = 0x2222;
constexpr int kPayloadType = 96, kRtxPayloadType = 97;

using MediaTest::SimClock;

class Counter final : public VideoSinkInterface {
public:
    void OnFrame(const VideoFrame&) override { ++frames; }
    int frames = 0;
};

// Ten VP8 frames of 320x180 as RTP packets, the first a key frame.
std::vector<RtpPacket> sentPackets()
{
    VideoEncoder::Settings s;
    s.width = 320;
    s.height = 180;
    s.target_bitrate_bps = 400000;
    auto encoder = VideoEncoder::Create(VideoCodecType::kVP8);
    EXPECT_TRUE(encoder && encoder->Init(s));
    std::vector<RtpPacket> packets;
    // Six packets use up 65530 to 65535 and the seventh is number 0, so the stream crosses the
    // sequence wrap early on.
    uint16_t sequence = 65530;
    for (uint16_t n = 0; n < 10; ++n) {
        std::vector<EncodedFrame> encoded;
        // 3000 ticks a frame is 30 frames a second on the 90 kHz video clock. Only frame 0 is
        // forced to be a key frame, so the later ones can depend on those before them.
        EXPECT_TRUE(encoder->Encode(*TestPattern::Draw(320, 180, n), n * 3000u, n == 0, encoded));
        for (const EncodedFrame& e : encoded) {
            Vp8Descriptor d;
            d.pictureId = n;
            auto payloads = Vp8Packetizer::Packetize(e.data.data(), e.data.size(), d, 300);
            for (size_t i = 0; i < payloads.size(); ++i) {
                RtpPacket p;
                p.payloadType = kPayloadType;
                p.marker = i + 1 == payloads.size();
                p.sequenceNumber = sequence++;
                p.timestamp = n * 3000u;
                p.ssrc = kSsrc;
                p.payload = std::move(payloads[i]);
                packets.push_back(std::move(p));
            }
        }
    }
    return packets;
}

// The packet as its retransmission: the RTX SSRC, its own sequence, the original one first.
RtpPacket rtxOf(const RtpPacket& original, uint16_t rtxSequence)
{
    // The copy keeps the timestamp and the marker, which the unwrapped packet needs to fit back
    // into its frame.
    RtpPacket p = original;
    p.ssrc = kRtxSsrc;
    p.payloadType = kRtxPayloadType;
    p.sequenceNumber = rtxSequence;
    // High byte first: for original number 65534 (0xFFFE) the payload begins FF FE, and the old
    // payload follows. These two bytes tell the receiver which packet has come back.
    p.payload.insert(p.payload.begin(), {uint8_t(original.sequenceNumber >> 8), uint8_t(original.sequenceNumber)});
    return p;
}

} // namespace

TEST(RtxReceive, RetransmissionStreamIsRoutedAndUnwrappedOnlyWhenNegotiated)
{
    const std::vector<RtpPacket> packets = sentPackets();
    ASSERT_GT(packets.size(), 10u);
    // With at least 11 packets this index is 6 or more, so the lost packet's number lies past the
    // wrap.
    const size_t lost = packets.size() - 5; // a delta frame's
    for (const bool negotiated : {true, false}) {
        SCOPED_TRACE(negotiated);
        SimClock clock;
        Call::Config cc;
        cc.clock = &clock;
        Call call(cc);
        Counter renderer;
        VideoReceiveStream::Config config;
        config.rtp.remote_ssrc = kSsrc;
        config.rtp.payload_type = kPayloadType;
        config.renderer = &renderer;
        if (negotiated) {
            config.rtp.rtx_ssrc = kRtxSsrc;
            // Payload type 97 on the RTX stream stands for 96 once unwrapped.
            config.rtp.rtx_associated_payload_types = {{kRtxPayloadType, kPayloadType}};
        }
        VideoReceiveStream* stream = call.CreateVideoReceiveStream(config);
        stream->Start();
        const auto deliver = [&](const RtpPacket& p) {
            const auto bytes = p.serialize();
            return call.Receiver()->DeliverPacket(MediaType::VIDEO, bytes.data(), bytes.size(), -1);
        };
        for (size_t i = 0; i < packets.size(); ++i) {
            clock.now += 5;
            if (i != lost) EXPECT_EQ(deliver(packets[i]), PacketReceiver::DELIVERY_OK);
        }
        EXPECT_LT(renderer.frames, 10);
        // Padding alone on the retransmission stream, then the lost packet inside it.
        RtpPacket padding = rtxOf(packets[lost], 7);
        // Without the two bytes of the original number there is nothing to unwrap, yet the packet
        // must not count as bad.
        padding.payload.clear();
        padding.paddingSize = 200;
        const auto expected = negotiated ? PacketReceiver::DELIVERY_OK : PacketReceiver::DELIVERY_UNKNOWN_SSRC;
        EXPECT_EQ(deliver(padding), expected);
        EXPECT_EQ(deliver(rtxOf(packets[lost], 8)), expected);
        const auto stats = stream->GetStats();
        EXPECT_EQ(stats.bad_packets, 0u);
        if (negotiated) {
            EXPECT_EQ(renderer.frames, 10);
            EXPECT_EQ(stats.frames_decoded, 10u);
            // The padding recovers nothing, so only the second packet counts here.
            EXPECT_EQ(stats.packets_recovered, 1u);
            // All but the lost packet, then the padding and the retransmission: size - 1 + 2.
            EXPECT_EQ(stats.packets_received, packets.size() + 1);
            EXPECT_EQ(call.GetStats().unknown_ssrc_packets, 0u);
        } else {
            EXPECT_LT(renderer.frames, 10);
            EXPECT_EQ(stats.packets_received, packets.size() - 1);
            // The padding and the retransmission each count once at the call and are not among the
            // stream's received packets.
            EXPECT_EQ(call.GetStats().unknown_ssrc_packets, 2u);
        }
        // The stream was given a pointer to renderer, which goes out of scope before call does, so
        // the stream is ended here first.
        call.DestroyVideoReceiveStream(stream);
    }
}

TEST(RtxReceive, RetransmissionOfAPayloadTypeNotNegotiatedIsRefused)
{
    SimClock clock;
    Call::Config cc;
    cc.clock = &clock;
    Call call(cc);
    VideoReceiveStream::Config config;
    config.rtp.remote_ssrc = kSsrc;
    config.rtp.rtx_ssrc = kRtxSsrc;
    // Only 97 is mapped, so the 98 sent below has no original payload type to be turned into.
    config.rtp.rtx_associated_payload_types = {{kRtxPayloadType, kPayloadType}};
    VideoReceiveStream* stream = call.CreateVideoReceiveStream(config);
    stream->Start();
    RtpPacket p;
    p.ssrc = kRtxSsrc;
    p.payloadType = 98;
    // Original number 1, then two bytes of payload: long enough to unwrap, so the refusal comes
    // from the payload type.
    p.payload = {0x00, 0x01, 0x10, 0x00};
    const auto bytes = p.serialize();
    call.Receiver()->DeliverPacket(MediaType::VIDEO, bytes.data(), bytes.size(), -1);
    EXPECT_EQ(stream->GetStats().bad_packets, 1u);
    EXPECT_EQ(stream->GetStats().frames_assembled, 0u);
    call.DestroyVideoReceiveStream(stream);
}

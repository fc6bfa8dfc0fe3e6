// Video RTP and RTCP as the network gives them: the input is cut into packets at two-byte lengths;
// each goes to a call with a receive stream for the first packet's SSRC (by that packet's payload
// type: VP9 when it is odd, H.264 when it is 2 modulo 4, as 122 is, else VP8) and a three-layer
// send stream whose SSRCs the feedback may name, and through the RFC 7741, RFC 9628, RFC 6184 and
// feedback readers; what the H.264 reader gives is packetised again, each payload within its
// bound, and read again.
#include "FuzzLog.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Call.h"
#include "Media/Video/H264Payload.h"
#include "Media/Video/RtcpFeedback.h"
#include "Media/Video/Vp8Descriptor.h"
#include "Media/Video/Vp9Descriptor.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class FixedClock final : public Media::Streams::Clock {
public:
    int64_t NowMs() const override { return now; }
    int64_t now = 1700000000000;
};

class NullTransport final : public Media::Streams::Transport {
public:
    bool SendRtp(const uint8_t*, size_t, const Media::Streams::PacketOptions&) override { return true; }
    bool SendRtcp(const uint8_t* p, size_t n) override
    {
        // What the receive stream sends must read back.
        Media::Video::RtcpFeedback fb;
        if (Media::Video::RtcpFeedback::parse(p, n, fb) != Media::RTP::ParseError::None) std::abort();
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    using namespace Media::Video;
    std::vector<std::vector<uint8_t>> packets;
    for (size_t pos = 0; pos + 2 <= size && packets.size() < 64;) {
        const size_t n = (size_t(data[pos]) << 8 | data[pos + 1]) % 1500;
        pos += 2;
        const size_t take = n < size - pos ? n : size - pos;
        packets.emplace_back(data + pos, data + pos + take);
        pos += take;
    }
    if (packets.empty()) return 0;
    FixedClock clock;
    NullTransport transport;
    Media::Streams::Call::Config config;
    config.clock = &clock;
    auto call = Media::Streams::Call::Create(config);
    uint32_t ssrc = 0x1234;
    Media::RTP::RtpPacket first;
    if (Media::RTP::RtpPacket::parse(packets[0].data(), packets[0].size(), first) == Media::RTP::ParseError::None)
        ssrc = first.ssrc;
    VideoReceiveStream::Config rc;
    rc.rtp.remote_ssrc = ssrc;
    rc.rtp.payload_type = first.payloadType;
    rc.rtcp_send_transport = &transport;
    rc.codec = first.payloadType & 1        ? VideoCodecType::kVP9
               : first.payloadType % 4 == 2 ? VideoCodecType::kH264
                                            : VideoCodecType::kVP8;
    call->CreateVideoReceiveStream(rc)->Start();
    VideoSendStream::Config sc;
    sc.rtp.ssrcs = {ssrc, ssrc + 1, ssrc + 2};
    sc.send_transport = &transport;
    call->CreateVideoSendStream(sc, {})->Start();
    for (const auto& p : packets) {
        clock.now += 7;
        call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, p.data(), p.size(), -1);
        Vp8Payload payload;
        if (parseVp8Payload(p.data(), p.size(), payload) &&
            (payload.data < p.data() || payload.size == 0 || payload.data + payload.size != p.data() + p.size()))
            std::abort();
        Vp9Payload vp9;
        if (parseVp9Payload(p.data(), p.size(), vp9) &&
            (vp9.data < p.data() || vp9.size == 0 || vp9.data + vp9.size != p.data() + p.size()))
            std::abort();
        H264Payload h264;
        if (parseH264Payload(p.data(), p.size(), h264))
            for (const auto& again : H264Packetizer::Packetize(h264.bytes.data(), h264.bytes.size(), 1200)) {
                H264Payload back;
                if (again.size() > 1200) std::abort();
                (void)parseH264Payload(again.data(), again.size(), back);
            }
        RtcpFeedback fb;
        (void)RtcpFeedback::parse(p.data(), p.size(), fb);
    }
    return 0;
}

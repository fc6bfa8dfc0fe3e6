#include "Media/RTP/RtcpPacket.h"
#include "Media/Streams/Call.h"
#include "Media/Video/TestPattern.h"

#include "GStreamerIntegration/GstProcess.h"
#include "GStreamerIntegration/UdpSocket.h"

#include "TestSupport/TempDir.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <vector>

using namespace Media::Video;
using Media::Streams::Call;
using Media::Streams::MediaType;
using Media::Streams::PacketOptions;
using Media::Streams::Transport;

namespace {

constexpr uint32_t kGstSsrc = 0x33334444;
constexpr uint32_t kLayerSsrcs[3] = {0x0a000001, 0x0a000002, 0x0a000003};

using MediaTest::UdpSocket;
using MediaTest::UdpTransport;

// True once a UDP socket is bound to 127.0.0.1:port (read from /proc/net/udp).
bool udpPortBound(uint16_t port)
{
    std::ifstream table("/proc/net/udp");
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    for (std::string line; std::getline(table, line);)
        if (line.find(wanted) != std::string::npos) return true;
    return false;
}


std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

I420Buffer::Ptr pictureAt(const std::string& bytes, size_t index, int width, int height)
{
    const size_t luma = size_t(width) * height, chroma = luma / 4, frame = luma + 2 * chroma;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + index * frame;
    return I420Buffer::Copy(width, height, p, width, p + luma, width / 2, p + luma + chroma, width / 2);
}

// The frames a receive stream renders, on its render thread.
class Collector final : public VideoSinkInterface {
public:
    void OnFrame(const VideoFrame& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.push_back(frame);
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames.size();
    }
    std::vector<VideoFrame> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_frames);
    }

private:
    std::mutex m_mutex;
    std::vector<VideoFrame> m_frames;
};

class VideoGStreamerInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MediaTest::gstLaunchInstalled())
            GTEST_SKIP() << "gst-launch-1.0 is not installed: the GStreamer interop tests need it";
    }
};

// A codec as both sides name it.
struct Codec {
    VideoCodecType type;
    const char* name;
    const char* gstDecode; // depayloader and decoder
    const char* gstEncode; // encoder and payloader (the payloader's properties follow)
    const char* payOptions = "picture-id-mode=15-bit"; // the payloader's, for a plain run
};

class VideoGStreamerCodecs : public VideoGStreamerInterop, public ::testing::WithParamInterface<Codec> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Vpx, VideoGStreamerCodecs,
                         ::testing::Values(Codec{VideoCodecType::kVP8, "VP8", "rtpvp8depay ! vp8dec",
                                                 "vp8enc deadline=1 target-bitrate=600000 ! rtpvp8pay"},
                                           Codec{VideoCodecType::kVP9, "VP9", "rtpvp9depay ! vp9dec",
                                                 "vp9enc deadline=1 cpu-used=8 target-bitrate=600000 ! rtpvp9pay"}),
                         [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.name); });

#ifdef TK_MEDIA_H264
// H.264 in packetization mode 1: FFmpeg's decoder takes our stream, GStreamer's OpenH264 encoder
// (several slices a picture) sends us its.
INSTANTIATE_TEST_SUITE_P(H264, VideoGStreamerCodecs,
                         ::testing::Values(Codec{VideoCodecType::kH264, "H264",
                                                 "rtph264depay ! h264parse ! avdec_h264",
                                                 "openh264enc bitrate=600000 rate-control=bitrate num-slices=4 ! rtph264pay mtu=1000",
                                                 "config-interval=-1 aggregate-mode=zero-latency"}),
                         [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.name); });
#endif

TEST_P(VideoGStreamerCodecs, GStreamerDecodesOurSimulcastLayer)
{
    TestSupport::TempDir dir("tk-video");
    const std::string out = dir.file("decoded.yuv");
    MediaTest::GstProcess gst(std::string("udpsrc address=127.0.0.1 port=0 num-buffers=60"
                                          " caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=") +
                              GetParam().name + ",payload=96 ! " + GetParam().gstDecode +
                                  " ! video/x-raw,format=I420 ! filesink location=" + out,
                              MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(gst.started());
    const uint16_t port = gst.boundUdpPort(30000);
    ASSERT_NE(port, 0) << gst.output();
    UdpSocket socket;
    // The 640x360 layer of three goes to the peer.
    UdpTransport transport(socket, port, kLayerSsrcs[1]);
    auto call = Call::Create({});
    VideoSendStream::Config config;
    config.rtp.ssrcs.assign(std::begin(kLayerSsrcs), std::end(kLayerSsrcs));
    config.send_transport = &transport;
    config.codec = GetParam().type;
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{320, 180, 30, 200000, true}, {640, 360, 30, 800000, true}, {1280, 720, 30, 1500000, true}};
    VideoSendStream* send = call->CreateVideoSendStream(config, encoder);
    send->Start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!udpPortBound(port) && std::chrono::steady_clock::now() < limit) gst.poll(5);
    std::map<uint16_t, I420Buffer::Ptr> sources; // by counter
    // Bounded by frames, not time: each costs a fifth of a second in a sanitized build on a busy
    // machine, and the pipeline's 60 packets take about 60 frames of this layer.
    constexpr uint32_t kMaxFrames = 600;
    uint32_t n = 0;
    while (!gst.poll(33) && n < kMaxFrames) {
        VideoFrame frame;
        frame.buffer = TestPattern::Draw(1280, 720, n);
        frame.timestamp_us = int64_t(n) * 1000000 / 30;
        sources[uint16_t(n)] = frame.buffer->Scaled(640, 360);
        send->OnFrame(frame);
        ++n;
    }
    ASSERT_TRUE(gst.exited()) << gst.output();
    ASSERT_EQ(gst.exitCode(), 0) << gst.output();
    const std::string bytes = readAll(out);
    const size_t frameSize = 640 * 360 * 3 / 2;
    ASSERT_EQ(bytes.size() % frameSize, 0u);
    const size_t decoded = bytes.size() / frameSize;
    EXPECT_GE(decoded, 15u) << "sent " << transport.sent << " packets of " << n << " frames";
    int previous = -1;
    for (size_t i = 0; i < decoded; ++i) {
        SCOPED_TRACE(i);
        I420Buffer::Ptr picture = pictureAt(bytes, i, 640, 360);
        const auto counter = TestPattern::ReadCounter(*picture);
        ASSERT_TRUE(counter.has_value());
        ASSERT_TRUE(sources.count(*counter));
        EXPECT_GT(int(*counter), previous);
        previous = *counter;
        EXPECT_GE(psnr(*sources[*counter], *picture), 30.0);
    }
}

namespace {

struct Received {
    int delivered = 0;
    int errors = 0;
    std::vector<VideoFrame> frames;
    VideoReceiveStream::Stats stats;
    int exitCode = -1;
    std::string output;
};

// The raw pictures a GStreamer source pipeline gives (empty when it fails).
std::string gstRaw(TestSupport::TempDir& dir, const std::string& source)
{
    const std::string path = dir.file("ref.yuv");
    MediaTest::GstProcess ref(source + " ! filesink location=" + path);
    if (!ref.started()) return {};
    for (int i = 0; i < 3000 && !ref.poll(10);) ++i;
    return ref.exitCode() == 0 ? readAll(path) : std::string();
}

// GStreamer's smpte100 picture at 320x240.
I420Buffer::Ptr gstReference(TestSupport::TempDir& dir)
{
    const std::string bytes =
        gstRaw(dir, "videotestsrc num-buffers=1 pattern=smpte100 ! video/x-raw,format=I420,width=320,height=240");
    return bytes.size() == 320u * 240 * 3 / 2 ? pictureAt(bytes, 0, 320, 240) : nullptr;
}

// `frames` frames of GStreamer's encoder and payloader (with `payOptions`) into our receive stream,
// each packet through `rewrite` on the way.
Received receiveFromGStreamer(const Codec& codec, const std::string& payOptions, int frames,
                              const std::function<void(std::vector<uint8_t>&)>& rewrite = {})
{
    Received r;
    UdpSocket socket;
    Collector collector; // outlives the call, whose receive stream renders into it
    auto call = Call::Create({});
    VideoReceiveStream::Config config;
    config.rtp.remote_ssrc = kGstSsrc;
    config.rtp.local_ssrc = 0x61626364;
    config.renderer = &collector;
    config.codec = codec.type;
    VideoReceiveStream* receive = call->CreateVideoReceiveStream(config);
    receive->Start();
    MediaTest::GstProcess gst("videotestsrc is-live=true num-buffers=" + std::to_string(frames) +
                              " pattern=smpte100 ! video/x-raw,format=I420,width=320,height=240,framerate=30/1 ! " +
                              codec.gstEncode + " pt=96 " + payOptions + " ssrc=" + std::to_string(kGstSsrc) +
                              " ! udpsink host=127.0.0.1 port=" + std::to_string(socket.port));
    if (!gst.started()) return r;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{socket.fd(), POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        if (::poll(&p, 1, 5) > 0) {
            std::vector<uint8_t> buffer(2048);
            const ssize_t got = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
            if (got > 0) {
                buffer.resize(size_t(got));
                if (rewrite) rewrite(buffer);
                const auto status = call->Receiver()->DeliverPacket(MediaType::VIDEO, buffer.data(), buffer.size(), -1);
                r.delivered += status == Media::Streams::PacketReceiver::DELIVERY_OK;
                r.errors += status != Media::Streams::PacketReceiver::DELIVERY_OK;
                quietSince = now;
            }
        }
        gst.poll(0);
        if ((gst.exited() && now - quietSince > std::chrono::milliseconds(300)) || now > limit) break;
    }
    r.exitCode = gst.exitCode();
    r.output = gst.output();
    r.stats = receive->GetStats();
    // Gone, its render thread too: nothing renders into the collector any more.
    call->DestroyVideoReceiveStream(receive);
    r.frames = collector.take();
    return r;
}

} // namespace

TEST_P(VideoGStreamerCodecs, OurReceiveStreamDecodesGStreamer)
{
    TestSupport::TempDir dir("tk-video");
    I420Buffer::Ptr reference = gstReference(dir);
    ASSERT_TRUE(reference);
    const Received r = receiveFromGStreamer(GetParam(), GetParam().payOptions, 60);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.errors, 0);
    EXPECT_GE(r.delivered, 60);
    EXPECT_EQ(r.stats.decode_errors, 0u);
    EXPECT_EQ(r.stats.bad_packets, 0u);
    EXPECT_GE(r.frames.size(), 57u);
    for (const VideoFrame& f : r.frames) {
        ASSERT_EQ(f.width(), 320);
        ASSERT_EQ(f.height(), 240);
        EXPECT_GE(psnr(*reference, *f.buffer), 30.0);
    }
}

// Picture ids across the 7-bit wrap, and VP9 layer indices (TID 0, SID 0 and TL0PICIDX, as a
// single-layer sender of scalable VP9 writes them, put into GStreamer's packets on the way).
TEST_F(VideoGStreamerInterop, OurReceiveStreamFollowsGStreamersPictureIds)
{
    const Codec vp8{VideoCodecType::kVP8, "VP8", "", "vp8enc deadline=1 target-bitrate=600000 ! rtpvp8pay"};
    const Codec vp9{VideoCodecType::kVP9, "VP9", "",
                    "vp9enc deadline=1 cpu-used=8 target-bitrate=600000 ! rtpvp9pay"};
    const auto layerIndices = [](std::vector<uint8_t>& packet) {
        // After the 12-byte header: I set, M = 1 (two bytes of picture id); L is set and its two
        // bytes go in after the picture id.
        if (packet.size() < 16 || !(packet[12] & 0x80) || !(packet[13] & 0x80)) return;
        packet[12] |= 0x20;
        packet.insert(packet.begin() + 15, {0x00, packet[14]});
    };
    const struct {
        const char* name;
        Codec codec;
        std::string options;
        int frames;
        std::function<void(std::vector<uint8_t>&)> rewrite;
    } cases[] = {
        {"VP8 7-bit across the wrap", vp8, "picture-id-mode=7-bit picture-id-offset=100", 90, {}},
        {"VP9 7-bit across the wrap", vp9, "picture-id-mode=7-bit", 150, {}},
        {"VP9 layer indices", vp9, "picture-id-mode=15-bit", 60, layerIndices},
    };
    TestSupport::TempDir dir("tk-video");
    I420Buffer::Ptr reference = gstReference(dir);
    ASSERT_TRUE(reference);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Received r = receiveFromGStreamer(c.codec, c.options, c.frames, c.rewrite);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.stats.bad_packets, 0u);
        EXPECT_EQ(r.stats.decode_errors, 0u);
        EXPECT_EQ(r.stats.frames_dropped_old, 0u);
        EXPECT_GE(r.frames.size(), size_t(c.frames - 3));
        for (const VideoFrame& f : r.frames) EXPECT_GE(psnr(*reference, *f.buffer), 30.0);
    }
}

namespace {

// Our RTP and RTCP to a port of the peer, less the RTP packets a plan loses.
class ToPeer final : public Transport {
public:
    ToPeer(const UdpSocket& socket, uint16_t port) : m_socket(socket)
    {
        m_to.sin_family = AF_INET;
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_to.sin_port = htons(port);
    }
    bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions&) override
    {
        if (lose && lose()) {
            ++lost;
            return true;
        }
        return send(packet, length);
    }
    bool SendRtcp(const uint8_t* packet, size_t length) override { return send(packet, length); }
    std::function<bool()> lose;
    int lost = 0;

private:
    bool send(const uint8_t* packet, size_t length)
    {
        return ::sendto(m_socket.fd(), packet, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&m_to),
                        sizeof m_to) == ssize_t(length);
    }
    const UdpSocket& m_socket;
    sockaddr_in m_to{};
};

} // namespace

namespace {

// True for an RTCP compound that says goodbye for ssrc.
bool isByeOf(const uint8_t* packet, size_t size, uint32_t ssrc)
{
    Media::RTP::RtcpPacket rtcp;
    if (Media::RTP::RtcpPacket::parse(packet, size, rtcp) != Media::RTP::ParseError::None) return false;
    return std::find(rtcp.byeSsrcs.begin(), rtcp.byeSsrcs.end(), ssrc) != rtcp.byeSsrcs.end();
}

} // namespace

// GStreamer's payloader by default writes no picture id and sends no retransmissions: after a loss
// only a key frame (asked for by PLI, answered through its RTP session) repairs the picture, and
// nothing in between may be shown.
TEST_F(VideoGStreamerInterop, Vp8WithoutPictureIdsUnderLossShowsNoBrokenFrame)
{
    constexpr int kFrames = 150;
    TestSupport::TempDir dir("tk-video");
    const std::string source = "videotestsrc pattern=smpte horizontal-speed=3 num-buffers=" + std::to_string(kFrames) +
                               " ! video/x-raw,format=I420,width=320,height=240,framerate=30/1";
    const std::string refBytes = gstRaw(dir, source);
    ASSERT_EQ(refBytes.size(), size_t(kFrames) * 320 * 240 * 3 / 2);

    UdpSocket socket;
    const std::string to = " ! udpsink host=127.0.0.1 port=" + std::to_string(socket.port);
    MediaTest::GstProcess gst(
        "rtpbin name=b " + source +
        " ! vp8enc deadline=1 target-bitrate=600000 keyframe-max-dist=10000 ! rtpvp8pay pt=96 timestamp-offset=0"
        " picture-id-mode=none ssrc=" +
        std::to_string(kGstSsrc) + " ! b.send_rtp_sink_0 b.send_rtp_src_0" + to + " b.send_rtcp_src_0" + to +
            " sync=false async=false udpsrc address=127.0.0.1 port=0 ! b.recv_rtcp_sink_0",
        MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(gst.started());
    // The pipeline's RTP waits in the socket until the receive stream reads it.
    const uint16_t rtcpPort = gst.boundUdpPort(30000);
    ASSERT_NE(rtcpPort, 0) << gst.output();
    ToPeer toPeer(socket, rtcpPort);
    Collector collector; // outlives the call, whose receive stream renders into it
    auto call = Call::Create({});
    VideoReceiveStream::Config config;
    config.rtp.remote_ssrc = kGstSsrc;
    config.rtp.local_ssrc = 0x61626364;
    config.renderer = &collector;
    config.rtcp_send_transport = &toPeer;
    VideoReceiveStream* receive = call->CreateVideoReceiveStream(config);
    receive->Start();
    std::mt19937 random(5);
    int dropped = 0;
    // The sender is done once its RTP session says goodbye (after its last packet). The pipeline
    // itself need not end: its RTP session forwards the end of the stream to the RTCP sink only
    // when the goodbye leaves after the stream's end has been marked on its pad, and under load
    // the goodbye can go first; then it is stopped here.
    bool bye = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{socket.fd(), POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        if (::poll(&p, 1, 5) > 0) {
            uint8_t buffer[2048];
            const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
            const bool rtcp = got > 1 && buffer[1] >= 192 && buffer[1] <= 223;
            bye |= rtcp && isByeOf(buffer, size_t(got), kGstSsrc);
            // After the first second, 5 % of the RTP is lost on the way.
            if (got > 0 && !rtcp && collector.count() > 30 &&
                std::uniform_real_distribution<double>(0, 1)(random) < 0.05) {
                ++dropped;
                continue;
            }
            if (got > 0) call->Receiver()->DeliverPacket(MediaType::VIDEO, buffer, size_t(got), -1);
            quietSince = now;
        }
        gst.poll(0);
        if (((bye || gst.exited()) && now - quietSince > std::chrono::milliseconds(300)) || now > limit) break;
    }
    ASSERT_TRUE(bye || (gst.exited() && gst.exitCode() == 0)) << gst.output();
    if (gst.exited()) {
        EXPECT_EQ(gst.exitCode(), 0) << gst.output();
    }
    EXPECT_GT(dropped, 5) << receive->GetStats().packets_received;
    const auto stats = receive->GetStats();
    call->DestroyVideoReceiveStream(receive);
    const std::vector<VideoFrame> frames = collector.take();
    EXPECT_GE(stats.pli_sent, 1u);
    EXPECT_GE(stats.key_frames_decoded, 2u);
    // The clean stream's quality: the frames before the loss.
    double clean = 99.0, worst = 99.0;
    int shown = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const VideoFrame& f = frames[i];
        const size_t index = f.rtp_timestamp / 3000;
        ASSERT_LT(index, size_t(kFrames));
        const double q = psnr(*pictureAt(refBytes, index, 320, 240), *f.buffer);
        if (i < 30) {
            clean = std::min(clean, q);
        } else {
            worst = std::min(worst, q);
            ++shown;
        }
    }
    EXPECT_GE(shown, 10);
    EXPECT_GE(worst, clean - 3.0) << "clean " << clean << ", shown after the loss began " << shown;
}

// A receiver that asks for key frames with FIR only: GStreamer's depayloader asks for all headers
// after a loss, and its RTP session (AVPF, the stream's caps offering ccm fir) sends that as a FIR,
// never a PLI. The new request after the loss is answered with a key frame.
TEST_F(VideoGStreamerInterop, GStreamerAskingOnlyByFirGetsAKeyFrame)
{
    TestSupport::TempDir dir("tk-video");
    const std::string out = dir.file("decoded.yuv");
    UdpSocket socket;
    MediaTest::GstProcess gst(
        "rtpbin name=b rtp-profile=avpf udpsrc address=127.0.0.1 port=0"
        " caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=VP8,payload=96,rtcp-fb-ccm-fir=(boolean)true ! b.recv_rtp_sink_0"
        " b. ! rtpvp8depay request-keyframe=true wait-for-keyframe=true ! vp8dec ! video/x-raw,format=I420"
        " ! filesink location=" + out + " b.send_rtcp_src_0 ! udpsink host=127.0.0.1 port=" +
            std::to_string(socket.port) + " sync=false async=false",
        MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(gst.started());
    const uint16_t port = gst.boundUdpPort(30000);
    ASSERT_NE(port, 0) << gst.output();
    auto call = Call::Create({});
    ToPeer transport(socket, port);
    VideoSendStream::Config config;
    config.rtp.ssrcs = {kLayerSsrcs[0]};
    config.send_transport = &transport;
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {{320, 240, 30, 600000, true}};
    VideoSendStream* send = call->CreateVideoSendStream(config, encoder);
    send->Start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!udpPortBound(port) && std::chrono::steady_clock::now() < limit) gst.poll(5);
    // One packet of frame 40 is lost; the next frames are sent until the key frame asked for came.
    uint32_t n = 0;
    bool losing = false;
    transport.lose = [&] { return std::exchange(losing, false); };
    int framesAfterKey = -1;
    uint32_t keysBefore = 0;
    while (std::chrono::steady_clock::now() < limit && framesAfterKey < 30) {
        pollfd p{socket.fd(), POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            uint8_t buffer[2048];
            const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
            if (got > 0) send->DeliverRtcp(buffer, size_t(got));
        }
        VideoFrame frame;
        frame.buffer = TestPattern::Draw(320, 240, n);
        frame.timestamp_us = int64_t(n) * 1000000 / 30;
        losing = n == 40;
        if (losing) keysBefore = send->GetStats().substreams[0].key_frames; // a late start may have asked too
        send->OnFrame(frame);
        if (framesAfterKey >= 0) ++framesAfterKey;
        if (framesAfterKey < 0 && n > 40 && send->GetStats().substreams[0].key_frames > keysBefore) framesAfterKey = 0;
        ++n;
        gst.poll(33);
    }
    const auto stats = send->GetStats().substreams[0];
    EXPECT_EQ(transport.lost, 1);
    EXPECT_GE(stats.fir_received, 1u);
    EXPECT_EQ(stats.pli_received, 0u);
    EXPECT_GT(stats.key_frames, keysBefore) << "frames sent " << n;
    EXPECT_EQ(framesAfterKey, 30) << gst.output();
}

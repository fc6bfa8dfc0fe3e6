#include "Media/Streams/Call.h"
#include "Media/Video/TestPattern.h"

#include "GStreamerIntegration/GstProcess.h"
#include "GStreamerIntegration/UdpSocket.h"

#include "TestSupport/TempDir.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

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

class Collector final : public VideoSinkInterface {
public:
    void OnFrame(const VideoFrame& frame) override { frames.push_back(frame); }
    std::vector<VideoFrame> frames;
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
};

class VideoGStreamerCodecs : public VideoGStreamerInterop, public ::testing::WithParamInterface<Codec> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Vpx, VideoGStreamerCodecs,
                         ::testing::Values(Codec{VideoCodecType::kVP8, "VP8", "rtpvp8depay ! vp8dec",
                                                 "vp8enc deadline=1 target-bitrate=600000 ! rtpvp8pay"},
                                           Codec{VideoCodecType::kVP9, "VP9", "rtpvp9depay ! vp9dec",
                                                 "vp9enc deadline=1 cpu-used=8 target-bitrate=600000 ! rtpvp9pay"}),
                         [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.name); });

TEST_P(VideoGStreamerCodecs, GStreamerDecodesOurSimulcastLayer)
{
    TestSupport::TempDir dir("tk-video");
    const std::string out = dir.file("decoded.yuv");
    uint16_t port = 0;
    {
        UdpSocket probe;
        port = probe.port;
    }
    MediaTest::GstProcess gst("udpsrc address=127.0.0.1 port=" + std::to_string(port) +
                              " num-buffers=60 caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=" +
                              GetParam().name + ",payload=96 ! " + GetParam().gstDecode +
                              " ! video/x-raw,format=I420 ! filesink location=" + out);
    ASSERT_TRUE(gst.started());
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
    uint32_t n = 0;
    while (!gst.poll(33) && std::chrono::steady_clock::now() < limit) {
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

TEST_P(VideoGStreamerCodecs, OurReceiveStreamDecodesGStreamer)
{
    TestSupport::TempDir dir("tk-video");
    const std::string refPath = dir.file("ref.yuv");
    {
        MediaTest::GstProcess ref("videotestsrc num-buffers=1 pattern=smpte100 ! video/x-raw,format=I420,width=320,"
                                  "height=240 ! filesink location=" +
                                  refPath);
        ASSERT_TRUE(ref.started());
        for (int i = 0; i < 3000 && !ref.poll(10);) ++i;
        ASSERT_EQ(ref.exitCode(), 0) << ref.output();
    }
    const std::string refBytes = readAll(refPath);
    ASSERT_EQ(refBytes.size(), 320u * 240 * 3 / 2);
    I420Buffer::Ptr reference = pictureAt(refBytes, 0, 320, 240);

    UdpSocket socket;
    auto call = Call::Create({});
    Collector collector;
    VideoReceiveStream::Config config;
    config.rtp.remote_ssrc = kGstSsrc;
    config.rtp.local_ssrc = 0x61626364;
    config.renderer = &collector;
    config.codec = GetParam().type;
    VideoReceiveStream* receive = call->CreateVideoReceiveStream(config);
    receive->Start();
    MediaTest::GstProcess gst(std::string("videotestsrc is-live=true num-buffers=60 pattern=smpte100"
                                          " ! video/x-raw,format=I420,width=320,height=240,framerate=30/1 ! ") +
                              GetParam().gstEncode + " pt=96 picture-id-mode=15-bit ssrc=" + std::to_string(kGstSsrc) +
                              " ! udpsink host=127.0.0.1 port=" + std::to_string(socket.port));
    ASSERT_TRUE(gst.started());
    int delivered = 0, errors = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{socket.fd(), POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        if (::poll(&p, 1, 5) > 0) {
            uint8_t buffer[2048];
            const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
            if (got > 0) {
                const auto status = call->Receiver()->DeliverPacket(MediaType::VIDEO, buffer, size_t(got), -1);
                delivered += status == Media::Streams::PacketReceiver::DELIVERY_OK;
                errors += status != Media::Streams::PacketReceiver::DELIVERY_OK;
                quietSince = now;
            }
        }
        gst.poll(0);
        if ((gst.exited() && now - quietSince > std::chrono::milliseconds(300)) || now > limit) break;
    }
    EXPECT_EQ(gst.exitCode(), 0) << gst.output();
    EXPECT_EQ(errors, 0);
    EXPECT_GE(delivered, 60);
    const auto stats = receive->GetStats();
    EXPECT_EQ(stats.decode_errors, 0u);
    EXPECT_EQ(stats.bad_packets, 0u);
    EXPECT_GE(collector.frames.size(), 57u);
    for (const VideoFrame& f : collector.frames) {
        ASSERT_EQ(f.width(), 320);
        ASSERT_EQ(f.height(), 240);
        EXPECT_GE(psnr(*reference, *f.buffer), 30.0);
    }
}

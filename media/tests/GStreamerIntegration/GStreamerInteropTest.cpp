/*
 * Sends a 1 kHz tone as G.722 over loopback UDP between a call and a gst-launch process, once in
 * each direction, and judges the decoded audio by its 100 ms blocks. When we send, the pipeline
 * has to be up first, because the transport needs the port it bound; the decoded file is read
 * after the process has exited. When we receive, our socket comes first, since its port goes into
 * the pipeline's command line, and a single loop feeds packets in and pulls playout. Both run in
 * real time, with a 30 s limit on their loops.
 */
#include "Media/Streams/Call.h"

#include "GstProcess.h"
#include "UdpSocket.h"
#include "TestTone.h"

#include "TestSupport/TempDir.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace Media::Streams;

namespace {

// Goes into both the pipeline's payloader and the receive stream's remote_ssrc, so the two agree
// from the first packet on; the test counts a single refused packet as an error.
constexpr uint32_t kGstSsrc = 0x11112222;

using MediaTest::UdpSocket;
using MediaTest::UdpTransport;

// Share of 100 ms blocks in which 1 kHz dominates, counted from the first block with the tone to the
// last (the stream's start and its end after the peer stops are not counted).
double toneBlocks(const std::vector<int16_t>& pcm, int rate, int* blocks)
{
    const size_t block = size_t(rate / 10);
    size_t start = 0;
    // Without any tone start runs to the last whole block, the end loop below cannot move, and the
    // result is 0.0 with 0 blocks.
    while (start + block <= pcm.size() && MediaTest::toneShare(pcm.data() + start, block, rate, 1000) < 0.5)
        start += block;
    // Rounded down to whole blocks, so end lies on the same grid as start: at 16 kHz a block is
    // 1600 samples, and 17000 samples end at 16000.
    size_t end = pcm.size() / block * block;
    while (end >= start + block && MediaTest::toneShare(pcm.data() + end - block, block, rate, 1000) < 0.5)
        end -= block;
    int total = 0, tone = 0;
    // Gaps between the first and last tone block still count: 19 tone blocks of 20 give 0.95,
    // which does not pass a check for more than 0.95.
    for (size_t at = start; at + block <= end; at += block, ++total)
        tone += MediaTest::toneShare(pcm.data() + at, block, rate, 1000) > 0.5;
    *blocks = total;
    return total ? double(tone) / total : 0.0;
}

class GStreamerInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MediaTest::gstLaunchInstalled())
            GTEST_SKIP() << "gst-launch-1.0 is not installed: the GStreamer interop tests need it";
    }
};

} // namespace

TEST_F(GStreamerInterop, GStreamerDecodesOurG722Packets)
{
    TestSupport::TempDir dir("tk-media");
    const std::string out = dir.file("decoded.raw");
    // The pipeline's udpsrc binds a port of the system's choice and tells it.
    MediaTest::GstProcess gst(
        std::string("udpsrc address=127.0.0.1 port=0") +
        " num-buffers=100 caps=application/x-rtp,media=audio,clock-rate=8000,encoding-name=G722,payload=9" +
        " ! rtpg722depay ! avdec_g722 ! audioconvert ! audio/x-raw,format=S16LE,channels=1,rate=16000" +
            " ! filesink location=" + out,
        MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(gst.started());
    const uint16_t port = gst.boundUdpPort(30000);
    ASSERT_NE(port, 0) << gst.output();

    UdpSocket socket;
    // Declared before the call and so destroyed after it: the stream's config holds only a pointer
    // to it.
    UdpTransport transport(socket, port);
    auto call = Call::Create({});
    AudioSendStream::Config config;
    config.rtp.ssrc = 0x51525354;
    config.send_transport = &transport;
    // The RTP clock rate of G.722 is 8000 by RFC 3551 although it samples at 16 kHz, hence 8000
    // here and in the caps but 16000 for the decoded audio.
    config.send_codec_spec = AudioSendStream::Config::SendCodecSpec{9, {"G722", 8000, 1, {}}};
    AudioSendStream* send = call->CreateAudioSendStream(config);
    send->Start();
    // One packet every 20 ms of waiting until the pipeline has taken its 100 packets.
    size_t frames = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gst.poll(20) && std::chrono::steady_clock::now() < limit) {
        // Two 10 ms frames make one packet. The offset runs on across packets (frame 3 starts at
        // sample 1440), so the tone has no phase jumps.
        for (int i = 0; i < 2; ++i, ++frames) {
            send->sendAudioData(MediaTest::toneFrame(1000, 48000, frames * 480));
        }
    }
    ASSERT_TRUE(gst.exited()) << gst.output();
    ASSERT_EQ(gst.exitCode(), 0) << gst.output();
    std::ifstream file(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    ASSERT_GE(pcm.size(), 100u * 320 * 9 / 10) << "decoded samples"; // 100 packets of 20 ms at 16 kHz
    int blocks = 0;
    EXPECT_GT(toneBlocks(pcm, 16000, &blocks), 0.95);
    // The share alone could pass on a single tone block, since the ends are trimmed. 100 packets
    // are 2 s, or 20 blocks.
    EXPECT_GE(blocks, 15);
}

TEST_F(GStreamerInterop, OurReceiveStreamDecodesGStreamerG722)
{
    UdpSocket socket;
    auto call = Call::Create({});
    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = kGstSsrc;
    config.rtp.local_ssrc = 0x61626364;
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}};
    AudioReceiveStream* receive = call->CreateAudioReceiveStream(config);
    receive->Start();

    // The live source paces itself: 320 samples at 16 kHz are 20 ms, so 150 buffers last 3 s.
    MediaTest::GstProcess gst("audiotestsrc is-live=true freq=1000 num-buffers=150 samplesperbuffer=320"
                              " ! audio/x-raw,rate=16000,channels=1,format=S16LE ! avenc_g722 ! rtpg722pay pt=9 ssrc=" +
                              std::to_string(kGstSsrc) +
                              " ! udpsink host=127.0.0.1 port=" + std::to_string(socket.port));
    ASSERT_TRUE(gst.started());
    // Packets are taken as they come; 10 ms frames are pulled as the playout clock says.
    std::vector<int16_t> playout;
    int delivered = 0, errors = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::seconds(30);
    auto quietSince = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{socket.fd(), POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        // The wait is short so that playout goes on while no packet comes.
        if (::poll(&p, 1, 5) > 0) {
            uint8_t buffer[2048];
            const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
            if (n > 0) {
                const auto status = call->Receiver()->DeliverPacket(MediaType::AUDIO, buffer, size_t(n), -1);
                delivered += status == PacketReceiver::DELIVERY_OK;
                errors += status != PacketReceiver::DELIVERY_OK;
                quietSince = now;
            }
        }
        const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count() / 10;
        // Catches up with the clock instead of pulling one frame per pass: at 57 ms 5 frames are
        // due, so with 480 samples played two more are pulled.
        while (int64_t(playout.size() / 160) < due) {
            Media::Audio::Frame frame;
            receive->getAudioFrame(16000, frame);
            playout.insert(playout.end(), frame.samples().begin(), frame.samples().end());
        }
        gst.poll(0);
        // The 500 ms after the last packet let datagrams still in the socket arrive and the
        // buffered audio play out.
        if ((gst.exited() && now - quietSince > std::chrono::milliseconds(500)) || now > limit) break;
    }
    EXPECT_EQ(gst.exitCode(), 0) << gst.output();
    EXPECT_EQ(errors, 0);
    EXPECT_GE(delivered, 140);
    const auto stats = receive->GetStats();
    EXPECT_EQ(stats.packets_lost, 0);
    int blocks = 0;
    EXPECT_GT(toneBlocks(playout, 16000, &blocks), 0.9);
    EXPECT_GE(blocks, 25);
}

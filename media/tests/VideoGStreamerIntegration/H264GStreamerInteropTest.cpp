// H.264 RTP payloads against GStreamer's rtph264pay and rtph264depay: an elementary stream from
// ffmpeg's x264 goes through GStreamer's payloader to our reader, and the access units we read back
// go through our packetiser to GStreamer's depayloader and decoder. Both decode to what the stream
// itself decodes to.
#include "Media/RTP/RtpPacket.h"
#include "Media/Video/H264Payload.h"

#include "GStreamerIntegration/GstProcess.h"
#include "GStreamerIntegration/UdpSocket.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

using namespace Media::Video;
using MediaTest::UdpSocket;

namespace {

constexpr int kFrames = 30;
// 115200 bytes: a full luma plane and two chroma planes of a quarter each.
constexpr size_t kFrameBytes = 320 * 240 * 3 / 2;

// Gives an empty string when the file cannot be opened. Reading to the end instead of asking for
// the size also works for files in /proc, which report a size of 0.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool runGst(const std::string& pipeline, std::string* output = nullptr)
{
    MediaTest::GstProcess gst(pipeline);
    if (!gst.started()) return false;
    // The number of polls is bounded, so a hanging pipeline ends in false at the exit check
    // instead of blocking the test.
    for (int i = 0; i < 3000 && !gst.poll(10);) ++i;
    if (output) *output = gst.output();
    return gst.exited() && gst.exitCode() == 0;
}

// The I420 pictures GStreamer decodes from an Annex B file.
std::string decodeFile(TestSupport::TempDir& dir, const std::string& path)
{
    // The name depends on the input path, so decoding our stream does not overwrite the result for
    // the original one.
    const std::string out = dir.file("decoded-" + std::to_string(std::hash<std::string>{}(path)) + ".yuv");
    std::string log;
    if (!runGst("filesrc location=" + path + " ! h264parse ! avdec_h264 ! video/x-raw,format=I420 ! filesink location=" +
                    out,
                &log))
        ADD_FAILURE() << log;
    return readFile(out);
}

} // namespace

TEST(H264GStreamerInterop, PayloadsGoBothWaysBetweenUsAndGStreamer)
{
    if (!MediaTest::gstLaunchInstalled()) GTEST_SKIP() << "gst-launch-1.0 is not installed";
    TestSupport::TempDir dir("tk-h264");
    const std::string stream = dir.file("stream.h264");
    // The baseline profile has no B-frames, so pictures are decoded in the order they are shown. A
    // key frame comes at least every 15 frames, so the stream holds more than one.
    const std::string make = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=30 -frames:v " +
                             std::to_string(kFrames) +
                             " -pix_fmt yuv420p -c:v libx264 -profile:v baseline -g 15 -f h264 " + stream;
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ffmpeg with x264 is not installed";
    // The reference is the decoded stream, not the source picture. x264 loses detail, but both
    // directions keep its bytes and use the same decoder, so the results can be compared exactly.
    const std::string expected = decodeFile(dir, stream);
    ASSERT_EQ(expected.size(), kFrames * kFrameBytes);

    // GStreamer's payloader to our reader.
    UdpSocket socket;
    // An mtu of 500 forces large NAL units into fragments, while zero-latency aggregation packs
    // small ones together; the test requires both kinds below.
    MediaTest::GstProcess pay("filesrc location=" + stream +
                              " ! h264parse ! video/x-h264,stream-format=byte-stream,alignment=au"
                              " ! rtph264pay pt=96 mtu=500 seqnum-offset=0 config-interval=-1 aggregate-mode=zero-latency"
                              " ! udpsink sync=false host=127.0.0.1 port=" +
                              std::to_string(socket.port));
    ASSERT_TRUE(pay.started());
    // By sequence number (from 0, far from a wrap); an access unit ends at a marker (the file has no
    // times, so the timestamps do not tell access units apart).
    std::map<uint16_t, std::pair<bool, H264Payload>> received;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto quietSince = std::chrono::steady_clock::now();
    bool aggregated = false, fragmented = false;
    for (;;) {
        pollfd p{socket.fd(), POLLIN, 0};
        const auto now = std::chrono::steady_clock::now();
        if (::poll(&p, 1, 5) > 0) {
            uint8_t buffer[2048];
            const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
            Media::RTP::RtpPacket packet;
            if (got > 0 && Media::RTP::RtpPacket::parse(buffer, size_t(got), packet) == Media::RTP::ParseError::None) {
                ASSERT_FALSE(packet.payload.empty());
                // The low five bits of the first payload byte are the NAL unit type: 24 is a
                // STAP-A, several units in one packet, and 28 an FU-A, a piece of one unit. For
                // example, 0x7c & 0x1f is 28.
                aggregated |= (packet.payload[0] & 0x1f) == 24;
                fragmented |= (packet.payload[0] & 0x1f) == 28;
                H264Payload h;
                ASSERT_TRUE(parseH264Payload(packet.payload.data(), packet.payload.size(), h));
                // Keyed by sequence number, so packets that arrive out of order are sorted, and a
                // repeated one replaces itself.
                received[packet.sequenceNumber] = {packet.marker, std::move(h)};
                quietSince = now;
            }
        }
        pay.poll(0);
        // Datagrams can still wait in the socket when the payloader has exited, so its exit counts
        // only after 300 ms without a packet. The second condition ends the loop if it never
        // exits.
        if ((pay.exited() && now - quietSince > std::chrono::milliseconds(300)) || now > limit) break;
    }
    ASSERT_EQ(pay.exitCode(), 0) << pay.output();
    EXPECT_TRUE(aggregated);
    EXPECT_TRUE(fragmented);
    std::vector<std::vector<uint8_t>> accessUnits;
    bool starting = true;
    // Each access unit opens on the first packet and after each marker. With markers on packets 2
    // and 5, packets 0 to 2 form the first unit and 3 to 5 the second. A lost marker would merge
    // two units and break the count of 30.
    for (const auto& [sequence, packet] : received) {
        const auto& [marker, h] = packet;
        if (starting) {
            EXPECT_TRUE(h.frameStart) << sequence;
            accessUnits.emplace_back();
        }
        accessUnits.back().insert(accessUnits.back().end(), h.bytes.begin(), h.bytes.end());
        starting = marker;
    }
    ASSERT_EQ(accessUnits.size(), size_t(kFrames));
    EXPECT_TRUE(received.begin()->second.second.keyFrame);
    const std::string ours = dir.file("ours.h264");
    {
        // The inner block closes the file, so all bytes are on disk before GStreamer reads it.
        std::ofstream file(ours, std::ios::binary);
        for (const auto& au : accessUnits) file.write(reinterpret_cast<const char*>(au.data()), std::streamsize(au.size()));
    }
    EXPECT_EQ(decodeFile(dir, ours), expected);

    // Our packetiser to GStreamer's depayloader.
    std::vector<std::vector<uint8_t>> packets;
    uint16_t sequence = 1000;
    for (size_t i = 0; i < accessUnits.size(); ++i) {
        // At most 800 bytes per payload, a different limit from GStreamer's 500, so the units are
        // cut in other places than they arrived.
        const auto payloads = H264Packetizer::Packetize(accessUnits[i].data(), accessUnits[i].size(), 800);
        ASSERT_FALSE(payloads.empty());
        for (size_t k = 0; k < payloads.size(); ++k) {
            Media::RTP::RtpPacket p;
            p.payloadType = 96;
            // Only the last packet of an access unit carries the marker, which tells the
            // depayloader that the picture is complete.
            p.marker = k + 1 == payloads.size();
            p.sequenceNumber = sequence++;
            // 90000 ticks per second at 30 frames make 3000 per frame, and all packets of one
            // access unit share the value.
            p.timestamp = uint32_t(i * 3000);
            p.ssrc = 0x2640;
            p.payload = payloads[k];
            packets.push_back(p.serialize());
        }
    }
    const std::string back = dir.file("back.yuv");
    // The source ends after exactly this many datagrams, which ends the pipeline and completes the
    // output file. One lost datagram would leave it waiting until the polls below run out. Port 0
    // lets the system choose a free port.
    MediaTest::GstProcess depay("udpsrc address=127.0.0.1 port=0 num-buffers=" + std::to_string(packets.size()) +
                                " caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,payload=96"
                                " ! rtph264depay ! h264parse ! avdec_h264 ! video/x-raw,format=I420 ! filesink location=" +
                                    back,
                                MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(depay.started());
    const uint16_t port = depay.boundUdpPort(30000);
    ASSERT_NE(port, 0) << depay.output();
    MediaTest::UdpTransport to(socket, port);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string wanted = [port] {
        char text[16];
        std::snprintf(text, sizeof text, "0100007F:%04X", port);
        return std::string(text);
    }();
    // UDP does not hold datagrams for a socket that is not bound yet, so sending starts only once
    // the port is listed, or after 30 seconds.
    while (readFile("/proc/net/udp").find(wanted) == std::string::npos && std::chrono::steady_clock::now() < bound)
        depay.poll(5);
    for (const auto& p : packets) {
        to.SendRtp(p.data(), p.size(), {});
        // The short poll between datagrams slows the sender, so a burst does not overflow the
        // receiver's socket buffer.
        depay.poll(1);
    }
    for (int i = 0; i < 3000 && !depay.poll(10);) ++i;
    ASSERT_EQ(depay.exitCode(), 0) << depay.output();
    EXPECT_EQ(readFile(back), expected);
}

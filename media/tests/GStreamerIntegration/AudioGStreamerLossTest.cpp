// Audio against GStreamer where the network is unkind: Opus both ways with packets lost, and G.722
// from a pipeline that picks its own SSRC. What GStreamer sends is collected first and then played
// into our receive stream on simulated time, so the losses are chosen by sequence number and
// every count is exact; what we send to GStreamer is dropped by sequence number on the way.
#include "Media/Codecs/OpusDecoder.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/Streams/Call.h"

#include "GstProcess.h"
#include "LossReport.h"
#include "TestTone.h"
#include "UdpSocket.h"

#include "TestSupport/TempDir.h"
#include "SimClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

using namespace Media::Streams;
using Media::RTP::RtpPacket;

namespace {

using MediaTest::UdpSocket;

using MediaTest::SimClock;

class AudioGStreamerLoss : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MediaTest::gstLaunchInstalled())
            GTEST_SKIP() << "gst-launch-1.0 is not installed: the GStreamer interop tests need it";
    }
};

// Every packet the pipeline sends to socket until it exits (30 s at most).
std::vector<std::vector<uint8_t>> collect(UdpSocket& socket, MediaTest::GstProcess& gst)
{
    std::vector<std::vector<uint8_t>> packets;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (bool done = false; !done;) {
        done = gst.poll(10) || std::chrono::steady_clock::now() > limit;
        // After the exit the last packets are already in the socket: take what is there.
        for (;;) {
            uint8_t buffer[2048];
            const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            packets.emplace_back(buffer, buffer + n);
        }
    }
    return packets;
}

RtpPacket parsed(const std::vector<uint8_t>& wire)
{
    RtpPacket p;
    EXPECT_EQ(RtpPacket::parse(wire.data(), wire.size(), p), Media::RTP::ParseError::None);
    return p;
}

struct Played {
    int delivered = 0;
    int refused = 0;
    std::vector<int16_t> pcm;
    AudioReceiveStream::Stats stats;
};

// The packets into a receive stream on simulated time, one every 20 ms, except those lost() picks;
// 10 ms frames are pulled at rate in between. The counts are taken as the last packet arrives,
// before the end of the stream is concealed.
Played play(const std::vector<std::vector<uint8_t>>& packets, const AudioReceiveStream::Config& config, int rate,
            const std::function<bool(size_t)>& lost)
{
    SimClock clock;
    auto call = Call::Create({{}, &clock, {}});
    AudioReceiveStream* receive = call->CreateAudioReceiveStream(config);
    receive->Start();
    Played played;
    auto pull = [&](int frames) {
        for (int f = 0; f < frames; ++f, clock.now += 10) {
            Media::Audio::Frame frame;
            receive->getAudioFrame(rate, frame);
            played.pcm.insert(played.pcm.end(), frame.samples().begin(), frame.samples().end());
        }
    };
    for (size_t i = 0; i < packets.size(); ++i) {
        if (!lost(i)) {
            const auto status =
                call->Receiver()->DeliverPacket(MediaType::AUDIO, packets[i].data(), packets[i].size(), clock.now * 1000);
            (status == PacketReceiver::DELIVERY_OK ? played.delivered : played.refused)++;
        }
        pull(2);
    }
    played.stats = receive->GetStats();
    return played;
}

double rms(const int16_t* pcm, size_t n)
{
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(pcm[i]) * pcm[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// 20 ms windows of pcm from the first loud sample on (a window that starts before the sound would
// count as quiet), the quiet ones at either end left out, and how many are below a tenth of their
// median: a gap left silent shows as one.
int silentWindows(const std::vector<int16_t>& pcm, size_t window, int* windows)
{
    std::vector<double> levels;
    size_t start = 0;
    while (start < pcm.size() && std::abs(int(pcm[start])) < 100) ++start;
    for (size_t at = start; at + window <= pcm.size(); at += window) levels.push_back(rms(pcm.data() + at, window));
    while (!levels.empty() && levels.front() < 100) levels.erase(levels.begin());
    while (!levels.empty() && levels.back() < 100) levels.pop_back();
    *windows = int(levels.size());
    if (levels.empty()) return 0;
    std::vector<double> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    return int(std::count_if(levels.begin(), levels.end(), [&](double l) { return l < median / 10; }));
}

std::string writeVoice(TestSupport::TempDir& dir, size_t samples)
{
    const std::string path = dir.file("voice.raw");
    const auto pcm = MediaTest::voiceLike(48000, samples);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
    return path;
}

} // namespace

#ifdef TK_MEDIA_OPUS

namespace {

bool carriesFec(const std::vector<uint8_t>& wire)
{
    const RtpPacket p = parsed(wire);
    return Media::Codecs::OpusDecoder::CarriesFec(p.payload.data(), p.payload.size());
}

} // namespace

// GStreamer's opusenc with in-band FEC, every seventh packet lost: each lost packet whose successor
// carries FEC is rebuilt from it, the others are concealed, and none plays as a silent gap.
TEST_F(AudioGStreamerLoss, OurReceiveStreamDecodesGStreamerOpusWithLoss)
{
    TestSupport::TempDir dir("tk-media");
    const std::string voice = writeVoice(dir, 48000 * 5);
    UdpSocket socket;
    MediaTest::GstProcess gst("filesrc location=" + voice +
                              " ! rawaudioparse use-sink-caps=false format=pcm pcm-format=s16le sample-rate=48000"
                              " num-channels=1 ! opusenc inband-fec=true packet-loss-percentage=15 bitrate=32000"
                              " audio-type=voice frame-size=20 ! rtpopuspay pt=120 ssrc=287454020"
                              " ! udpsink sync=false host=127.0.0.1 port=" +
                              std::to_string(socket.port));
    ASSERT_TRUE(gst.started());
    const auto packets = collect(socket, gst);
    ASSERT_EQ(gst.exitCode(), 0) << gst.output();
    ASSERT_GE(packets.size(), 240u);

    // Every seventh, except in the last 200 ms, which are still in the buffer at the end.
    auto lost = [n = packets.size()](size_t i) { return i % 7 == 3 && i + 10 < n; };
    int dropped = 0, repairable = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (!lost(i)) continue;
        ++dropped;
        repairable += carriesFec(packets[i + 1]);
    }
    ASSERT_GE(repairable, 5) << "packets with FEC after a lost one, of " << dropped;

    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = 287454020;
    config.decoder_map = {{120, {"opus", 48000, 2, {}}}};
    const Played played = play(packets, config, 48000, lost);
    EXPECT_EQ(played.refused, 0);
    EXPECT_EQ(played.delivered, int(packets.size()) - dropped);
    EXPECT_EQ(played.stats.fec_recovered_packets, uint64_t(repairable));
    EXPECT_EQ(played.stats.concealed_samples, uint64_t(dropped - repairable) * 960);
    int windows = 0;
    EXPECT_EQ(silentWindows(played.pcm, 960, &windows), 0);
    EXPECT_GE(windows, int(packets.size()) - 20);
}

// Our Opus to GStreamer's rtpjitterbuffer and opusdec (with FEC), every seventh packet lost on the
// way: the receiver's report of the loss turns FEC on, and the decoded audio has no silent gap.
TEST_F(AudioGStreamerLoss, GStreamerDecodesOurOpusWithLoss)
{
    TestSupport::TempDir dir("tk-media");
    const std::string out = dir.file("decoded.raw");
    constexpr int kPackets = 200; // that the pipeline takes; lost ones come on top
    MediaTest::GstProcess gst(
        "udpsrc address=127.0.0.1 port=0 num-buffers=" + std::to_string(kPackets) +
        " caps=application/x-rtp,media=audio,clock-rate=48000,encoding-name=OPUS,payload=120"
        " ! rtpjitterbuffer latency=1000 do-lost=true ! rtpopusdepay ! opusdec use-inband-fec=true plc=true"
        " ! audio/x-raw,format=S16LE,rate=48000,channels=1 ! filesink location=" +
            out,
        MediaTest::GstProcess::Output::Verbose);
    ASSERT_TRUE(gst.started());
    const uint16_t port = gst.boundUdpPort(30000);
    ASSERT_NE(port, 0) << gst.output();

    // Drops every seventh packet by its place in the stream and keeps what it sent.
    class Lossy final : public Transport {
    public:
        Lossy(UdpSocket& socket, uint16_t port) : m_udp(socket, port) {}
        bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions& options) override
        {
            sent.emplace_back(packet, packet + length);
            return (sent.size() - 1) % 7 == 3 || m_udp.SendRtp(packet, length, options);
        }
        bool SendRtcp(const uint8_t*, size_t) override { return true; }
        std::vector<std::vector<uint8_t>> sent;

    private:
        MediaTest::UdpTransport m_udp;
    };
    UdpSocket socket;
    Lossy transport(socket, port);
    auto call = Call::Create({});
    AudioSendStream::Config config;
    config.rtp.ssrc = 0x0fec0002;
    config.send_transport = &transport;
    config.send_codec_spec = AudioSendStream::Config::SendCodecSpec{120, {"opus", 48000, 2, {}}};
    AudioSendStream* send = call->CreateAudioSendStream(config);
    send->Start();
    // The receiver's report: 14 % lost.
    const auto rrWire = MediaTest::lossReport(config.rtp.ssrc, 36);
    ASSERT_EQ(call->Receiver()->DeliverPacket(MediaType::AUDIO, rrWire.data(), rrWire.size(), -1),
              PacketReceiver::DELIVERY_OK);
    // One packet (two 10 ms frames) every 20 ms of waiting, until the pipeline has taken its packets.
    size_t frames = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gst.poll(20) && std::chrono::steady_clock::now() < limit) {
        for (int i = 0; i < 2; ++i, ++frames) {
            send->sendAudioData(MediaTest::voiceFrame(48000, frames * 480));
        }
    }
    ASSERT_TRUE(gst.exited()) << gst.output();
    ASSERT_EQ(gst.exitCode(), 0) << gst.output();
    int withFec = 0;
    for (const auto& p : transport.sent) withFec += carriesFec(p);
    EXPECT_GE(withFec, 40) << "of " << transport.sent.size();

    std::ifstream file(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    EXPECT_GE(pcm.size(), size_t(kPackets) * 960) << "decoded samples";
    int windows = 0;
    EXPECT_EQ(silentWindows(pcm, 960, &windows), 0);
    EXPECT_GE(windows, kPackets - 10);
}

#endif

// A pipeline that chooses its own SSRC: our receive stream, set up for another one, plays it from
// its second packet on.
TEST_F(AudioGStreamerLoss, OurReceiveStreamDecodesG722FromAnUnsignalledSsrc)
{
    UdpSocket socket;
    MediaTest::GstProcess gst("audiotestsrc freq=1000 num-buffers=150 samplesperbuffer=320"
                              " ! audio/x-raw,rate=16000,channels=1,format=S16LE ! avenc_g722 ! rtpg722pay pt=9"
                              " ! udpsink sync=false host=127.0.0.1 port=" +
                              std::to_string(socket.port));
    ASSERT_TRUE(gst.started());
    const auto packets = collect(socket, gst);
    ASSERT_EQ(gst.exitCode(), 0) << gst.output();
    ASSERT_GE(packets.size(), 140u);
    const uint32_t theirs = parsed(packets.front()).ssrc;

    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = theirs ^ 0x10000000; // what signalling said: not what comes
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}};
    const Played played = play(packets, config, 16000, [](size_t) { return false; });
    EXPECT_EQ(played.refused, 1); // the first packet, before the second confirms the source
    EXPECT_EQ(played.delivered, int(packets.size()) - 1);
    EXPECT_EQ(played.stats.remote_ssrc, theirs);
    EXPECT_EQ(played.stats.packets_lost, 0);
    int blocks = 0, tone = 0;
    for (size_t at = 8000; at + 1600 <= played.pcm.size() - 8000; at += 1600, ++blocks)
        tone += MediaTest::toneShare(played.pcm.data() + at, 1600, 16000, 1000) > 0.9;
    EXPECT_GE(blocks, 15);
    EXPECT_EQ(tone, blocks);
}

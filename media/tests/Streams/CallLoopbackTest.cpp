#include "Media/Streams/Call.h"

#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "Media/RTP/TelephoneEvent.h"
#include "FakeAudioPipeline.h"
#include "TestTone.h"
#include "SimClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <set>

using namespace Media::Streams;
using Media::RTP::RtcpPacket;
using Media::RTP::RtpPacket;

namespace {

using MediaTest::SimClock;

// One direction of a network between two calls in one process. Packets wait in a queue until the
// test delivers them; RTP may be dropped or held back behind the next packet (reordered).
class Pipe final : public Transport {
public:
    Pipe(SimClock& clock, double dropShare, double reorderShare, uint32_t seed)
        : m_clock(clock), m_drop(dropShare), m_reorder(reorderShare), m_random(seed)
    {}

    void connect(Call* to) { m_to = to; }
    // The RTP pipe of the other direction, whose deliveries the reports here speak of.
    void reportsOn(const Pipe* rtp) { m_reportsOn = rtp; }

    bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions&) override
    {
        std::vector<uint8_t> bytes(packet, packet + length);
        RtpPacket p;
        EXPECT_EQ(RtpPacket::parse(packet, length, p), Media::RTP::ParseError::None);
        sent.push_back(p);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        const double roll = share(m_random);
        if (roll < m_drop) {
            ++dropped;
        } else if (roll < m_drop + m_reorder && !m_held) {
            m_held = std::move(bytes);
            ++reordered;
            return true;
        } else {
            m_queue.push_back(std::move(bytes));
        }
        if (m_held) {
            m_queue.push_back(std::move(*m_held));
            m_held.reset();
        }
        return true;
    }

    bool SendRtcp(const uint8_t* packet, size_t length) override
    {
        RtcpPacket r;
        EXPECT_EQ(RtcpPacket::parse(packet, length, r), Media::RTP::ParseError::None);
        rtcp.push_back({m_clock.now, r, m_reportsOn ? m_reportsOn->unDelivered() : 0});
        m_queue.emplace_back(packet, packet + length);
        return true;
    }

    // Delivers what is queued, noting each RTP packet's arrival for the jitter the receiver must see.
    void deliver()
    {
        while (!m_queue.empty()) {
            auto bytes = std::move(m_queue.front());
            m_queue.pop_front();
            RtpPacket p;
            if (!Media::RTP::isRtcp(bytes.data(), bytes.size()) &&
                RtpPacket::parse(bytes.data(), bytes.size(), p) == Media::RTP::ParseError::None) {
                if (!firstSeq) firstSeq = p.sequenceNumber; // a receiver counts from the first packet it sees
                delivered.insert(p.sequenceNumber);
                if (p.payloadType != 101) {
                    const double transit = double(m_clock.now) * 8.0 - double(p.timestamp);
                    if (m_haveTransit) jitter += (std::fabs(transit - m_lastTransit) - jitter) / 16.0;
                    m_haveTransit = true;
                    m_lastTransit = transit;
                }
            }
            EXPECT_EQ(m_to->Receiver()->DeliverPacket(MediaType::AUDIO, bytes.data(), bytes.size(), m_clock.now * 1000),
                      PacketReceiver::DELIVERY_OK);
        }
    }

    struct Rtcp {
        int64_t atMs;
        RtcpPacket packet;
        int64_t undelivered; // RTP packets the pipe had not delivered, counted as a receiver must
    };

    std::vector<RtpPacket> sent;
    std::set<uint16_t> delivered;
    std::optional<uint16_t> firstSeq;
    std::vector<Rtcp> rtcp;
    int dropped = 0;
    int reordered = 0;
    double jitter = 0.0; // RFC 3550 estimate over the deliveries, in timestamp units

    int64_t unDelivered() const
    {
        if (!firstSeq || delivered.empty()) return 0;
        uint16_t highest = *firstSeq;
        for (uint16_t s : delivered) {
            if (int16_t(uint16_t(s - highest)) > 0) highest = s;
        }
        // RFC 3550 A.3: expected from the first packet received to the highest, less all received
        // (a packet older than the first one counts as received too).
        const int64_t expected = int64_t(uint16_t(highest - *firstSeq)) + 1;
        const int64_t missing = expected - int64_t(delivered.size());
        return missing;
    }

private:
    SimClock& m_clock;
    double m_drop;
    double m_reorder;
    std::mt19937 m_random;
    Call* m_to = nullptr;
    const Pipe* m_reportsOn = nullptr;
    std::deque<std::vector<uint8_t>> m_queue;
    std::optional<std::vector<uint8_t>> m_held;
    bool m_haveTransit = false;
    double m_lastTransit = 0.0;
};

constexpr uint32_t kSenderSsrc = 0x1234abcd;
constexpr uint32_t kReceiverSsrc = 0x55667788;

// One end's audio: the fake devices (a 1 kHz microphone, a speaker ring) with a high-pass filter.
struct Device : MediaTest::FakeAudioPipeline {
    Device() : FakeAudioPipeline({}, highPass()) {}
    static Media::Audio::Processing::AudioProcessing::Config highPass()
    {
        Media::Audio::Processing::AudioProcessing::Config config;
        config.highPassFilter.enabled = true;
        return config;
    }
};

// A G.722 call from one side to the other over two pipes, run 10 ms at a time on simulated time:
// the sender's microphone through its processing into the send stream, the receive stream through
// the receiver's mixer into its speaker.
struct Loopback {
    SimClock clock;
    Pipe forward;
    Pipe backward;
    Device sender;
    Device receiver;
    std::unique_ptr<Call> sendingCall;
    std::unique_ptr<Call> receivingCall;
    AudioSendStream* send = nullptr;
    AudioReceiveStream* receive = nullptr;
    std::vector<std::pair<int, int>> events;
    std::vector<int16_t> playout; // the receiver's speaker, at 48 kHz

    Loopback(double drop, double reorder) : forward(clock, drop, reorder, 11), backward(clock, 0.0, 0.0, 12)
    {
        sendingCall = Call::Create({{}, &clock, sender.state});
        receivingCall = Call::Create({{}, &clock, receiver.state});
        forward.connect(receivingCall.get());
        backward.connect(sendingCall.get());
        backward.reportsOn(&forward);
        AudioSendStream::Config sc;
        sc.rtp.ssrc = kSenderSsrc;
        sc.send_transport = &forward;
        sc.send_codec_spec = AudioSendStream::Config::SendCodecSpec{9, {"G722", 8000, 1, {}}};
        send = sendingCall->CreateAudioSendStream(sc);
        AudioReceiveStream::Config rc;
        rc.rtp.remote_ssrc = kSenderSsrc;
        rc.rtp.local_ssrc = kReceiverSsrc;
        rc.rtcp_send_transport = &backward;
        rc.decoder_map = {{9, {"G722", 8000, 1, {}}}};
        rc.on_telephone_event = [this](int event, int ms) { events.emplace_back(event, ms); };
        receive = receivingCall->CreateAudioReceiveStream(rc);
        send->Start();
        receive->Start();
    }

    void run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            sender.adm->runCapture(1);
            forward.deliver();
            receiver.adm->runPlayout(1);
            const auto played = receiver.adm->takePlayed(480);
            EXPECT_EQ(played.size(), 480u);
            playout.insert(playout.end(), played.begin(), played.end());
            backward.deliver();
            clock.now += 10;
        }
    }
};

} // namespace

TEST(CallLoopback, ToneSurvivesLossAndReorderingAndReportsMatchThePipe)
{
    Loopback call(0.05, 0.05);
    call.run(20000);
    ASSERT_GT(call.forward.dropped, 0);
    ASSERT_GT(call.forward.reordered, 0);

    // Goertzel on the playout: 1 kHz in nearly every 100 ms block once playout runs.
    int blocks = 0, toneBlocks = 0;
    for (size_t at = 48000; at + 4800 <= call.playout.size(); at += 4800, ++blocks)
        toneBlocks += MediaTest::toneShare(call.playout.data() + at, 4800, 48000, 1000) > 0.5;
    EXPECT_GE(toneBlocks, blocks * 9 / 10) << toneBlocks << " of " << blocks;

    // The receiver reported about every five seconds; each RR's loss is what the pipe had not
    // delivered, and its jitter what the deliveries show.
    std::vector<Pipe::Rtcp> rrs;
    for (const auto& r : call.backward.rtcp) {
        if (!r.packet.senderInfo) rrs.push_back(r);
    }
    ASSERT_GE(rrs.size(), 3u);
    for (const auto& rr : rrs) {
        ASSERT_EQ(rr.packet.senderSsrc, kReceiverSsrc);
        ASSERT_EQ(rr.packet.reportBlocks.size(), 1u);
        const auto& block = rr.packet.reportBlocks[0];
        EXPECT_EQ(block.ssrc, kSenderSsrc);
        EXPECT_EQ(block.cumulativeLost, rr.undelivered);
        EXPECT_FALSE(rr.packet.cname.empty());
        EXPECT_NE(block.lastSenderReport, 0u);
    }
    const auto& last = rrs.back().packet.reportBlocks[0];
    const double lossShare = double(call.forward.dropped) / double(call.forward.sent.size());
    EXPECT_NEAR(last.fractionLost / 256.0, lossShare, 0.04);
    const auto sendStats = call.send->GetStats();
    EXPECT_EQ(sendStats.packets_lost, last.cumulativeLost);
    EXPECT_NEAR(sendStats.fraction_lost, last.fractionLost / 256.0, 1e-6);
    EXPECT_GE(sendStats.rtt_ms, 0);
    EXPECT_LE(sendStats.rtt_ms, 20);
    const auto receiveStats = call.receive->GetStats();
    EXPECT_NEAR(double(receiveStats.jitter_ms) * 8.0, call.forward.jitter, 8.0);
    EXPECT_NEAR(double(last.jitter), call.forward.jitter, 40.0);
    EXPECT_GT(call.forward.jitter, 2.0); // the reordering shows as jitter
    EXPECT_GT(receiveStats.concealed_samples, 0u);
    EXPECT_GT(receiveStats.audio_level, 4000);

    // The sender's reports: SR about every five seconds, with the call's CNAME.
    int srs = 0;
    for (const auto& r : call.forward.rtcp) {
        if (r.packet.senderInfo) {
            ++srs;
            EXPECT_EQ(r.packet.senderSsrc, kSenderSsrc);
            EXPECT_FALSE(r.packet.cname.empty());
        }
    }
    EXPECT_GE(srs, 4);
    EXPECT_LE(srs, 6);
}

TEST(CallLoopback, PacketsCarrySequenceTimestampMarkerAndSsrc)
{
    Loopback call(0.0, 0.0);
    call.run(200);
    const auto& sent = call.forward.sent;
    ASSERT_EQ(sent.size(), 10u); // 20 ms packets from 10 ms frames
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].payloadType, 9);
        EXPECT_EQ(sent[i].ssrc, kSenderSsrc);
        EXPECT_EQ(sent[i].marker, i == 0);
        EXPECT_EQ(sent[i].payload.size(), 160u);
        if (i) {
            EXPECT_EQ(uint16_t(sent[i].sequenceNumber - sent[i - 1].sequenceNumber), 1);
            EXPECT_EQ(sent[i].timestamp - sent[i - 1].timestamp, 160u); // 8000 Hz clock for G.722
        }
    }
    EXPECT_GT(call.send->GetStats().audio_level, 7000);
}

TEST(CallLoopback, StereoCaptureIsMixedDownToMono)
{
    Loopback call(0.0, 0.0);
    for (int i = 0; i < 100; ++i) {
        // Left: 1 kHz; right: the same tone inverted. Mixed down: silence.
        const auto left = MediaTest::tone(1000, 48000, 480, 8000, size_t(i) * 480);
        Media::Audio::Frame frame;
        ASSERT_TRUE(frame.reset(48000, 2));
        for (size_t n = 0; n < left.size(); ++n) {
            frame.samples()[2 * n] = left[n];
            frame.samples()[2 * n + 1] = int16_t(-left[n]);
        }
        call.send->sendAudioData(frame);
    }
    EXPECT_EQ(call.forward.sent.size(), 50u);
    EXPECT_EQ(call.send->GetStats().audio_level, 0);
}

TEST(CallLoopback, TelephoneEventsAreSentAndRecognised)
{
    Loopback call(0.0, 0.0);
    call.run(100);
    for (int event : {1, 11, 0, 10}) ASSERT_TRUE(call.send->SendTelephoneEvent(101, 8000, event, 160));
    EXPECT_FALSE(call.send->SendTelephoneEvent(101, 8000, 16, 160));
    call.run(1500);
    EXPECT_EQ(call.events, (std::vector<std::pair<int, int>>{{1, 160}, {11, 160}, {0, 160}, {10, 160}}));

    // On the wire: a marker on each event's first packet; three end packets with the event's
    // timestamp; audio resumes with a marker after the event.
    std::map<uint32_t, std::vector<Media::RTP::TelephoneEvent>> byTimestamp;
    bool markerAfter = false;
    bool inEvent = false;
    for (const auto& p : call.forward.sent) {
        if (p.payloadType == 101) {
            Media::RTP::TelephoneEvent e;
            ASSERT_EQ(Media::RTP::TelephoneEvent::parse(p.payload.data(), p.payload.size(), e),
                      Media::RTP::ParseError::None);
            if (byTimestamp[p.timestamp].empty()) {
                EXPECT_TRUE(p.marker);
            }
            byTimestamp[p.timestamp].push_back(e);
            inEvent = true;
        } else {
            if (inEvent) markerAfter = p.marker;
            inEvent = false;
        }
    }
    ASSERT_EQ(byTimestamp.size(), 4u);
    for (const auto& [ts, packets] : byTimestamp) {
        ASSERT_EQ(packets.size(), 10u); // 7 updates, 3 ends
        for (size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].end, i >= 7);
        EXPECT_EQ(packets.back().duration, 1280);
        EXPECT_EQ(packets[0].duration, 160);
    }
    EXPECT_TRUE(markerAfter);
}

TEST(CallLoopback, MutedStreamKeepsSendingSilence)
{
    Loopback call(0.0, 0.0);
    call.run(1000);
    call.send->SetMuted(true);
    const auto before = call.send->GetStats().packets_sent;
    call.playout.clear();
    call.run(1000);
    EXPECT_EQ(call.send->GetStats().packets_sent, before + 50);
    EXPECT_EQ(call.send->GetStats().audio_level, 0);
    int peak = 0;
    for (size_t i = call.playout.size() / 2; i < call.playout.size(); ++i)
        peak = std::max(peak, std::abs(int(call.playout[i])));
    EXPECT_LT(peak, 200);
}

TEST(CallLoopback, ReceiverAnswersUnknownSsrcAndDropsMalformedPackets)
{
    Loopback call(0.0, 0.0);
    auto* receiver = call.receivingCall->Receiver();
    RtpPacket other;
    other.payloadType = 9;
    other.ssrc = 999;
    other.payload.assign(160, 0);
    auto wire = other.serialize();
    EXPECT_EQ(receiver->DeliverPacket(MediaType::AUDIO, wire.data(), wire.size(), -1),
              PacketReceiver::DELIVERY_UNKNOWN_SSRC);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"short RTP", {0x80, 9, 0, 1}},
        {"CSRCs past the end", {0x8f, 9, 0, 1, 0, 0, 0, 0, 0x12, 0x34, 0xab, 0xcd}},
        {"padding past the payload", {0xa0, 9, 0, 1, 0, 0, 0, 0, 0x12, 0x34, 0xab, 0xcd, 1, 40}},
        {"RTCP length lies", {0x80, 201, 0, 7, 0, 0, 0, 1}},
        {"RTCP starting with SDES", {0x81, 202, 0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiver->DeliverPacket(MediaType::AUDIO, c.bytes.data(), c.bytes.size(), -1),
                  PacketReceiver::DELIVERY_PACKET_ERROR)
            << c.what;
    const auto stats = call.receivingCall->GetStats();
    EXPECT_EQ(stats.malformed_packets, cases.size());
    EXPECT_EQ(stats.unknown_ssrc_packets, 1u);
    EXPECT_EQ(call.sendingCall->GetBitrateConfig().start_bitrate_bps, 300000);
}

TEST(CallLoopback, StartedStreamsRunOnTheCallsAudioState)
{
    Loopback call(0.0, 0.0);
    EXPECT_TRUE(call.sender.adm->recording());
    EXPECT_TRUE(call.receiver.adm->playing());
    EXPECT_EQ(call.receiver.state->mixer()->sourceCount(), 1u);
    call.send->Stop();
    EXPECT_FALSE(call.sender.adm->recording());
    call.send->Start();
    EXPECT_TRUE(call.sender.adm->recording());
    call.sendingCall->DestroyAudioSendStream(call.send);
    EXPECT_FALSE(call.sender.adm->recording());
    call.receive->Stop();
    EXPECT_FALSE(call.receiver.adm->playing());
    EXPECT_EQ(call.receiver.state->mixer()->sourceCount(), 0u);
    call.receive->Start();
    call.receivingCall->DestroyAudioReceiveStream(call.receive);
    EXPECT_FALSE(call.receiver.adm->playing());
    EXPECT_EQ(call.receiver.state->mixer()->sourceCount(), 0u);
}

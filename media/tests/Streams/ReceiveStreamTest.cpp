#include "Media/Streams/Call.h"

#include "Media/Codecs/G722Encoder.h"
#include "Media/Codecs/OpusDecoder.h"
#include "Media/RTP/RtcpPacket.h"
#include "Media/RTP/RtpPacket.h"
#include "LossReport.h"
#include "TestTone.h"
#include "SimClock.h"

#include <gtest/gtest.h>

using namespace Media::Streams;

namespace {

using MediaTest::SimClock;

constexpr uint32_t kRemote = 0xabcdef01;

class Recorder final : public Transport {
public:
    bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions&) override
    {
        rtp.emplace_back(packet, packet + length);
        return true;
    }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
    std::vector<std::vector<uint8_t>> rtp;
};

std::vector<uint8_t> g722Packet(uint32_t ssrc, uint16_t seq)
{
    static Media::Codecs::G722Encoder encoder;
    const auto pcm = MediaTest::tone(1000, 16000, 320, 8000, size_t(seq) * 320);
    Media::RTP::RtpPacket p;
    p.payloadType = 9;
    p.sequenceNumber = seq;
    p.timestamp = uint32_t(seq) * 160;
    p.ssrc = ssrc;
    encoder.Encode(pcm.data(), pcm.size(), p.payload);
    return p.serialize();
}

AudioReceiveStream::Config g722Receive(uint32_t remote)
{
    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = remote;
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}};
    return config;
}

// A call that sends one codec on simulated time into a recorder; sendFor feeds a stream a
// packet's worth of voice at a time.
struct SendingCall {
    SendingCall() : call(Call::Create({{}, &clock, {}})) {}
    AudioSendStream::Config config(uint32_t ssrc, int payloadType, Media::Codecs::SdpAudioFormat format)
    {
        AudioSendStream::Config sc;
        sc.rtp.ssrc = ssrc;
        sc.send_transport = &wire;
        sc.send_codec_spec = AudioSendStream::Config::SendCodecSpec{payloadType, std::move(format)};
        return sc;
    }
    void sendFor(AudioSendStream* send, int packets)
    {
        for (int i = 0; i < 2 * packets; ++i, clock.now += 10)
            send->sendAudioData(MediaTest::voiceFrame(48000, frames++ * 480));
    }

    SimClock clock;
    Recorder wire;
    std::unique_ptr<Call> call;
    size_t frames = 0;
};

} // namespace

// Comfort noise (13), telephone events (101) and payload types without a decoder are not decoded
// as speech: CN and events hold their time as silence, unknown types are counted and dropped.
TEST(AudioReceiveStream, ComfortNoiseEventsAndUnknownPayloadsAreNotSpeech)
{
    SimClock clock;
    auto call = Call::Create({{}, &clock, {}});
    AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = kRemote;
    config.decoder_map = {{9, {"G722", 8000, 1, {}}}};
    AudioReceiveStream* receive = call->CreateAudioReceiveStream(config);
    receive->Start();
    Media::Codecs::G722Encoder encoder;
    uint16_t seq = 1;
    uint32_t ts = 0;
    std::vector<int16_t> playout;
    auto packet = [&](uint8_t pt, std::vector<uint8_t> payload) {
        Media::RTP::RtpPacket p;
        p.payloadType = pt;
        p.sequenceNumber = seq++;
        p.timestamp = ts;
        ts += 160;
        p.ssrc = kRemote;
        p.payload = std::move(payload);
        const auto wire = p.serialize();
        EXPECT_EQ(call->Receiver()->DeliverPacket(MediaType::AUDIO, wire.data(), wire.size(), clock.now * 1000),
                  PacketReceiver::DELIVERY_OK);
    };
    auto pull = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Media::Audio::Frame frame;
            receive->getAudioFrame(16000, frame);
            playout.insert(playout.end(), frame.samples().begin(), frame.samples().end());
            clock.now += 10;
        }
    };
    for (int i = 0; i < 50; ++i) {
        std::vector<uint8_t> payload;
        const auto pcm = MediaTest::tone(1000, 16000, 320, 8000, size_t(i) * 320);
        encoder.Encode(pcm.data(), pcm.size(), payload);
        packet(9, payload);
        pull(2);
    }
    // Noise-like bytes that G.722 would turn into loud noise if they were decoded.
    std::vector<uint8_t> garbage(160);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
    const size_t from = playout.size();
    for (int i = 0; i < 50; ++i) {
        packet(i % 2 ? 13 : 101, i % 2 ? std::vector<uint8_t>{40} : std::vector<uint8_t>{5, 10, 0, 160});
        pull(2);
    }
    packet(96, garbage);
    pull(20);
    int peak = 0;
    for (size_t i = from + 16000 / 5; i < playout.size(); ++i) // after the tone's tail has played
        peak = std::max(peak, std::abs(int(playout[i])));
    EXPECT_LT(peak, 100);
    const auto stats = receive->GetStats();
    EXPECT_EQ(stats.unknown_payload_packets, 1u);
    EXPECT_GT(MediaTest::toneShare(playout.data() + 16000 / 2, 1600, 16000, 1000), 0.9);
}

// A sender that picks its own SSRC is played by the one receive stream once two packets of it
// come in sequence; a stray packet does not move the stream, and with several streams an
// unknown SSRC stays unknown.
TEST(AudioReceiveStream, FollowsTheSsrcThatArrives)
{
    constexpr uint32_t kSignalled = 0x11111111, kActual = 0x5a5a0001, kStray = 0x77777777;
    struct Case {
        const char* what;
        int streams;
        bool stray;
        int expectedOk; // of 50 packets of kActual
    };
    const std::vector<Case> cases = {
        {"one stream", 1, false, 49},
        {"one stream, a stray packet in between", 1, true, 49},
        {"two streams", 2, false, 0},
    };
    for (const Case& c : cases) {
        SimClock clock;
        auto call = Call::Create({{}, &clock, {}});
        AudioReceiveStream* receive = call->CreateAudioReceiveStream(g722Receive(kSignalled));
        if (c.streams == 2) call->CreateAudioReceiveStream(g722Receive(kSignalled + 1))->Start();
        receive->Start();
        int ok = 0;
        std::vector<int16_t> playout;
        for (uint16_t seq = 1000; seq < 1050; ++seq) {
            const auto wire = g722Packet(kActual, seq);
            ok += call->Receiver()->DeliverPacket(MediaType::AUDIO, wire.data(), wire.size(), clock.now * 1000) ==
                  PacketReceiver::DELIVERY_OK;
            if (c.stray && seq == 1020) {
                const auto stray = g722Packet(kStray, 7);
                EXPECT_EQ(call->Receiver()->DeliverPacket(MediaType::AUDIO, stray.data(), stray.size(), clock.now * 1000),
                          PacketReceiver::DELIVERY_UNKNOWN_SSRC)
                    << c.what;
            }
            for (int i = 0; i < 2; ++i, clock.now += 10) {
                Media::Audio::Frame frame;
                receive->getAudioFrame(16000, frame);
                playout.insert(playout.end(), frame.samples().begin(), frame.samples().end());
            }
        }
        EXPECT_EQ(ok, c.expectedOk) << c.what;
        if (c.expectedOk) {
            EXPECT_EQ(receive->GetStats().remote_ssrc, kActual) << c.what;
            EXPECT_EQ(receive->GetStats().packets_rcvd, 49u) << c.what;
            EXPECT_GT(MediaTest::toneShare(playout.data() + playout.size() - 3200, 3200, 16000, 1000), 0.9) << c.what;
        } else {
            EXPECT_EQ(receive->GetStats().packets_rcvd, 0u) << c.what;
        }
    }
}

#ifdef TK_MEDIA_OPUS

// Opus over a link that loses every seventh packet: the receiver's report of the loss makes the
// sender add FEC, and the receiver rebuilds each lost packet whose successor carries it instead of
// concealing it; the others are concealed.
TEST(AudioReceiveStream, OpusLossReportedByTheReceiverIsRepairedFromFec)
{
    constexpr uint32_t kSsrc = 0x0fec0001;
    SendingCall sent;
    SimClock& clock = sent.clock;
    Recorder& wire = sent.wire;
    auto& sending = sent.call;
    AudioSendStream* send = sending->CreateAudioSendStream(sent.config(kSsrc, 120, {"opus", 48000, 2, {}}));
    send->Start();
    auto sendFor = [&](int packets) { sent.sendFor(send, packets); };
    sendFor(50);
    const size_t reported = wire.rtp.size();
    // The receiver's report: 14 % lost.
    const auto rrWire = MediaTest::lossReport(kSsrc, 36);
    ASSERT_EQ(sending->Receiver()->DeliverPacket(MediaType::AUDIO, rrWire.data(), rrWire.size(), -1),
              PacketReceiver::DELIVERY_OK);
    sendFor(150);
    ASSERT_GE(wire.rtp.size(), reported + 150);
    auto carriesFec = [&](size_t i) {
        Media::RTP::RtpPacket p;
        return Media::RTP::RtpPacket::parse(wire.rtp[i].data(), wire.rtp[i].size(), p) == Media::RTP::ParseError::None &&
               Media::Codecs::OpusDecoder::CarriesFec(p.payload.data(), p.payload.size());
    };
    int before = 0, after = 0;
    for (size_t i = 0; i < reported; ++i) before += carriesFec(i);
    for (size_t i = reported; i < wire.rtp.size(); ++i) after += carriesFec(i);
    EXPECT_EQ(before, 0);
    EXPECT_GE(after, 40);

    auto receiving = Call::Create({{}, &clock, {}});
    AudioReceiveStream::Config rc;
    rc.rtp.remote_ssrc = kSsrc;
    rc.decoder_map = {{120, {"opus", 48000, 2, {}}}};
    AudioReceiveStream* receive = receiving->CreateAudioReceiveStream(rc);
    receive->Start();
    // Every seventh packet is lost; those followed by a packet with FEC can be rebuilt.
    int dropped = 0, repairable = 0;
    std::vector<int16_t> playout;
    for (size_t i = reported; i < wire.rtp.size(); ++i) {
        if ((i - reported) % 7 == 3 && i + 1 < wire.rtp.size()) {
            ++dropped;
            repairable += carriesFec(i + 1);
        } else {
            ASSERT_EQ(receiving->Receiver()->DeliverPacket(MediaType::AUDIO, wire.rtp[i].data(), wire.rtp[i].size(),
                                                           clock.now * 1000),
                      PacketReceiver::DELIVERY_OK);
        }
        for (int f = 0; f < 2; ++f, clock.now += 10) {
            Media::Audio::Frame frame;
            receive->getAudioFrame(48000, frame);
            playout.insert(playout.end(), frame.samples().begin(), frame.samples().end());
        }
    }
    const auto stats = receive->GetStats();
    ASSERT_GE(repairable, 5);
    EXPECT_EQ(stats.fec_recovered_packets, uint64_t(repairable));
    EXPECT_EQ(stats.concealed_samples, uint64_t(dropped - repairable) * 960);
}

#endif

// A send stream made again under its SSRC (the channel does so when its path changes) goes on
// with the numbering of the one before it: its sequence numbers follow on and its timestamps
// count the pause. A new random start would run the SRTP index back, and the sender's replay
// check refuses every packet below the highest it sent.
TEST(AudioSendStream, AStreamMadeAgainUnderItsSsrcGoesOnWithItsNumbering)
{
    constexpr uint32_t kSsrc = 0x5e0d0001;
    SendingCall sent;
    auto& call = sent.call;
    const AudioSendStream::Config sc = sent.config(kSsrc, 9, {"G722", 8000, 1, {}});
    auto sendFor = [&](AudioSendStream* send, int packets) { sent.sendFor(send, packets); };
    auto& wire = sent.wire;
    auto last = [&] {
        Media::RTP::RtpPacket p;
        EXPECT_EQ(Media::RTP::RtpPacket::parse(wire.rtp.back().data(), wire.rtp.back().size(), p),
                  Media::RTP::ParseError::None);
        return p;
    };
    AudioSendStream* first = call->CreateAudioSendStream(sc);
    first->Start();
    sendFor(first, 10);
    const Media::RTP::RtpPacket before = last();
    first->Stop();
    call->DestroyAudioSendStream(first);
    sent.clock.now += 300;

    AudioSendStream* again = call->CreateAudioSendStream(sc);
    again->Start();
    sendFor(again, 1);
    const Media::RTP::RtpPacket after = last();
    EXPECT_EQ(after.ssrc, kSsrc);
    EXPECT_EQ(after.sequenceNumber, uint16_t(before.sequenceNumber + 1));
    // G.722's RTP clock is 8 kHz: one packet of 160 plus the 300 ms paused.
    EXPECT_EQ(after.timestamp - before.timestamp, 160u + 300u * 8u);
    again->Stop();
    call->DestroyAudioSendStream(again);
}

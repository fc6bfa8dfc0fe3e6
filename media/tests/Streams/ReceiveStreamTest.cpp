#include "Media/Streams/Call.h"

#include "Media/Codecs/G722Encoder.h"
#include "Media/RTP/RtpPacket.h"
#include "TestTone.h"

#include <gtest/gtest.h>

using namespace Media::Streams;

namespace {

class SimClock final : public Clock {
public:
    int64_t NowMs() const override { return now; }
    int64_t now = 1700000000000;
};

constexpr uint32_t kRemote = 0xabcdef01;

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

/*
 * Checks the audio codec factory and the codecs it makes. The factory tests compare the offered
 * formats, the payload types and the refusals with fixed tables. The codec tests send a 1 kHz tone
 * through an encoder and a decoder in 20 ms packets and measure how much of the result is still
 * that tone, also where a packet is lost. Opus is optional, so whatever depends on it is compiled
 * under TK_MEDIA_OPUS.
 */
#include "Media/Codecs/AudioCodecFactory.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Media::Codecs;

TEST(AudioCodecFactory, OffersTheCodecsInOrderWithTheirSpecs)
{
    const auto specs = AudioCodecFactory::GetSupportedEncoders();
    std::vector<std::string> names;
    for (const auto& s : specs) names.push_back(s.format.name);
#ifdef TK_MEDIA_OPUS
    ASSERT_EQ(names, (std::vector<std::string>{"opus", "G722", "PCMU", "PCMA"}));
    EXPECT_EQ(specs[0].format, (SdpAudioFormat{"opus", 48000, 2, {{"minptime", "10"}, {"useinbandfec", "1"}}}));
    EXPECT_EQ(specs[0].info.sample_rate_hz, 48000);
    // Opus shifts the others by one, so the checks below go by this index and hold in both builds.
    const size_t g722 = 1;
#else
    ASSERT_EQ(names, (std::vector<std::string>{"G722", "PCMU", "PCMA"}));
    const size_t g722 = 0;
#endif
    // G722 is offered with a clock rate of 8000 although it works on 16000 samples a second. Code
    // that counts samples must use info.sample_rate_hz and not the clock rate.
    EXPECT_EQ(specs[g722].format, (SdpAudioFormat{"G722", 8000, 1, {}}));
    EXPECT_EQ(specs[g722].info.sample_rate_hz, 16000);
    EXPECT_EQ(specs[g722 + 1].format.clockrate_hz, 8000);
    EXPECT_EQ(specs[g722 + 1].info.sample_rate_hz, 8000);
}

TEST(AudioCodecFactory, MapsNamesToPayloadTypes)
{
    struct Case {
        SdpAudioFormat format;
        int payloadType;
    };
    const std::vector<Case> cases = {
        {{"opus", 48000, 2, {}}, 120}, {{"ISAC", 16000, 1, {}}, 103}, {{"ISAC", 32000, 1, {}}, 104},
        {{"ISAC", 48000, 1, {}}, -1},  {{"G722", 8000, 1, {}}, 9},    {{"PCMA", 8000, 1, {}}, 8},
        {{"PCMU", 8000, 1, {}}, 0},    {{"pcmu", 8000, 1, {}}, -1},   {{"telephone-event", 8000, 1, {}}, -1},
    };
    // The match is exact: "pcmu" in lower case has no number, and ISAC has one at 16000 and 32000
    // but not at 48000. A number does not mean that the codec can be made: ISAC has two here, yet
    // the factory refuses to make its encoder.
    for (const Case& c : cases) EXPECT_EQ(AudioCodecFactory::PayloadTypeFor(c.format), c.payloadType) << c.format.name;
}

TEST(AudioCodecFactory, MakesOnlyWhatItOffers)
{
    EXPECT_TRUE(AudioCodecFactory::MakeAudioEncoder({"G722", 8000, 1, {}}));
    EXPECT_TRUE(AudioCodecFactory::MakeAudioDecoder({"PCMA", 8000, 1, {}}));
    // Name and clock rate must both match the offer: "g722" fails on its case, and G722 at 16000
    // fails because its offered clock rate is 8000.
    EXPECT_FALSE(AudioCodecFactory::MakeAudioEncoder({"g722", 8000, 1, {}}));
    EXPECT_FALSE(AudioCodecFactory::MakeAudioDecoder({"G722", 16000, 1, {}}));
    EXPECT_FALSE(AudioCodecFactory::MakeAudioEncoder({"ISAC", 16000, 1, {}}));
#ifndef TK_MEDIA_OPUS
    EXPECT_FALSE(AudioCodecFactory::MakeAudioEncoder({"opus", 48000, 2, {}}));
#endif
}

TEST(AudioCodecs, RoundTripKeepsA1kHzTone)
{
    for (const char* name : {"G722", "PCMU", "PCMA"}) {
        const SdpAudioFormat format{name, 8000, 1, {}};
        auto encoder = AudioCodecFactory::MakeAudioEncoder(format);
        auto decoder = AudioCodecFactory::MakeAudioDecoder(format);
        ASSERT_TRUE(encoder && decoder) << name;
        // The packet sizes follow the encoder's sample rate, not the clock rate in the format: 320
        // samples for G722 and 160 for the other two.
        const int rate = encoder->SampleRateHz();
        EXPECT_EQ(decoder->SampleRateHz(), rate);
        EXPECT_EQ(encoder->RtpTimestampRateHz(), 8000);
        std::vector<int16_t> decoded;
        for (int packet = 0; packet < 10; ++packet) {
            // The last argument moves the start on by one packet each time, so the tone runs on
            // without a jump between packets.
            const auto pcm = MediaTest::tone(1000, rate, size_t(rate / 50), 8000, size_t(packet * rate / 50));
            std::vector<uint8_t> payload;
            encoder->Encode(pcm.data(), pcm.size(), payload);
            // All three give 160 bytes: G722 packs two samples into a byte, PCMU and PCMA one.
            EXPECT_EQ(payload.size(), 160u) << name; // 20 ms at 64 kbit/s
            EXPECT_EQ(decoder->SamplesPerPayload(payload.size()), pcm.size()) << name;
            ASSERT_TRUE(decoder->Decode(payload.data(), payload.size(), decoded)) << name;
        }
        // Decode appends to the vector, so ten packets of 20 ms add up to a fifth of a second.
        ASSERT_EQ(decoded.size(), size_t(rate / 5)) << name;
        // Only the last 100 ms are measured, which leaves out the codec's start.
        const std::vector<int16_t> tail(decoded.end() - rate / 10, decoded.end());
        EXPECT_GT(MediaTest::toneShare(tail, rate, 1000), 0.9) << name;
        // There is no 2500 Hz in the input, so a share there would be distortion added by the
        // codec.
        EXPECT_LT(MediaTest::toneShare(tail, rate, 2500), 0.01) << name;
    }
}

TEST(AudioCodecs, ConcealmentContinuesTheToneThenFades)
{
    for (const char* name : {"G722", "PCMU"}) {
        const SdpAudioFormat format{name, 8000, 1, {}};
        auto encoder = AudioCodecFactory::MakeAudioEncoder(format);
        auto decoder = AudioCodecFactory::MakeAudioDecoder(format);
        const int rate = encoder->SampleRateHz();
        std::vector<int16_t> decoded;
        for (int packet = 0; packet < 10; ++packet) {
            const auto pcm = MediaTest::tone(1000, rate, size_t(rate / 50), 8000, size_t(packet * rate / 50));
            std::vector<uint8_t> payload;
            encoder->Encode(pcm.data(), pcm.size(), payload);
            decoder->Decode(payload.data(), payload.size(), decoded);
        }
        std::vector<int16_t> concealed;
        // Conceal has no payload to go by and continues from what was decoded before, which is why
        // the ten packets come first.
        decoder->Conceal(size_t(rate / 50), concealed); // one packet lost
        ASSERT_EQ(concealed.size(), size_t(rate / 50)) << name;
        EXPECT_GT(MediaTest::toneShare(concealed, rate, 1000), 0.5) << name;
        std::vector<int16_t> later;
        decoder->Conceal(size_t(rate / 2), later); // half a second more: silence
        int peak = 0;
        // Looks at the last 100 ms of the half second, when the fade must be over; the beginning
        // may still be audible.
        for (size_t i = later.size() - size_t(rate / 10); i < later.size(); ++i)
            peak = std::max(peak, std::abs(int(later[i])));
        EXPECT_LT(peak, 100) << name;
    }
}

TEST(AudioCodecs, EmptyPayloadIsRefused)
{
    auto decoder = AudioCodecFactory::MakeAudioDecoder({"G722", 8000, 1, {}});
    std::vector<int16_t> out;
    // Refusal also means that nothing is appended to the output.
    EXPECT_FALSE(decoder->Decode(nullptr, 0, out));
    EXPECT_TRUE(out.empty());
}

#ifdef TK_MEDIA_OPUS
TEST(AudioCodecs, OpusRoundTripKeepsA1kHzTone)
{
    // The format names two channels, but the samples here are mono: 960 go in for each packet and
    // 960 come out.
    const SdpAudioFormat format{"opus", 48000, 2, {{"minptime", "10"}, {"useinbandfec", "1"}}};
    auto encoder = AudioCodecFactory::MakeAudioEncoder(format);
    auto decoder = AudioCodecFactory::MakeAudioDecoder(format);
    ASSERT_TRUE(encoder && decoder);
    EXPECT_EQ(encoder->RtpTimestampRateHz(), 48000);
    std::vector<int16_t> decoded;
    for (int packet = 0; packet < 20; ++packet) {
        const auto pcm = MediaTest::tone(1000, 48000, 960, 8000, size_t(packet * 960));
        std::vector<uint8_t> payload;
        encoder->Encode(pcm.data(), pcm.size(), payload);
        // The size of an Opus packet varies with the content, so it is only required not to be
        // empty.
        ASSERT_FALSE(payload.empty());
        ASSERT_TRUE(decoder->Decode(payload.data(), payload.size(), decoded));
    }
    ASSERT_EQ(decoded.size(), 20u * 960);
    const std::vector<int16_t> tail(decoded.end() - 4800, decoded.end());
    // The bound is lower than the 0.9 used for the other codecs.
    EXPECT_GT(MediaTest::toneShare(tail, 48000, 1000), 0.8);
    std::vector<int16_t> concealed;
    decoder->Conceal(960, concealed);
    // Just the length is checked here: one lost packet is replaced by exactly 20 ms.
    EXPECT_EQ(concealed.size(), 960u);
}
#endif

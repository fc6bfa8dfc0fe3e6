#include "Qorvane/Decoder.h"
#include "Qorvane/Encoder.h"

#include "FakeStream.h"

#include <gtest/gtest.h>

#include <cstring>

using QorvaneTest::FakeStream;
using QorvaneTest::Packet;

namespace {

// Flat rectangles on a background: palette tiles, so the round trip is exact at depth 5.
struct Screen {
    int32_t width, height;
    std::vector<uint8_t> pixels;

    Screen(int32_t w, int32_t h, uint8_t shade) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                const bool box = x > w / 4 && x < w / 2 && y > h / 3;
                p[0] = box ? shade : 200;
                p[1] = box ? 40 : 208;
                p[2] = box ? 96 : 216;
                p[3] = 255;
            }
    }
    Qorvane::Picture picture() const { return {pixels.data(), 4 * width, width, height}; }
};

// Feeds every packet into the decoder; the number of frames published.
int32_t deliver(Qorvane::Decoder& dec, FakeStream& stream, size_t from = 0)
{
    int32_t frames = 0;
    for (size_t i = from; i < stream.packets.size(); ++i) frames += dec.processData(*stream.packets[i]) ? 1 : 0;
    return frames;
}

void expectShown(const Qorvane::Decoder& dec, const Screen& s)
{
    const auto& img = dec.image();
    ASSERT_EQ(img.width, s.width);
    ASSERT_EQ(img.height, s.height);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const uint8_t* src = &s.pixels[(static_cast<size_t>(y) * s.width + x) * 4];
            const uint8_t* got = img.pixels + y * img.stride + 4 * x;
            ASSERT_EQ(got[0], src[2] & 0xF8) << x << "," << y;
            ASSERT_EQ(got[1], src[1] & 0xF8);
            ASSERT_EQ(got[2], src[0] & 0xF8);
            ASSERT_EQ(got[3], 255);
        }
}

} // namespace

TEST(QorvaneCodec, FirstPictureSendsTheRecordThenTheFrame)
{
    FakeStream stream;
    Qorvane::Encoder enc;
    enc.setStream(&stream);
    const Screen s(100, 70, 30);
    enc.encode(s.picture(), true, false);
    ASSERT_EQ(stream.packets.size(), 2u);
    EXPECT_EQ(stream.packets[0]->kind, 1u);
    EXPECT_EQ(stream.packets[1]->kind, 9u);
    EXPECT_EQ(stream.packets[1]->blocks.size(), 12u);
    EXPECT_EQ(enc.encodedImages(), 1u);
    EXPECT_EQ(enc.sentFrames(), 1u);

    Qorvane::Decoder dec;
    EXPECT_EQ(deliver(dec, stream), 1);
    EXPECT_TRUE(dec.imageReady());
    expectShown(dec, s);
    EXPECT_EQ(dec.contentRects()[0], (QVCodec::Rect{0, 0, 100, 70}));
}

TEST(QorvaneCodec, NewSizeSendsNewRecordAndAllTilesAndForceBlockResendsTileZero)
{
    FakeStream stream;
    Qorvane::Encoder enc;
    enc.setStream(&stream);
    Qorvane::Decoder dec;
    const Screen a(64, 64, 30);
    enc.encode(a.picture(), true, false);
    enc.encode(a.picture(), true, true); // unchanged: only tile 0 again
    ASSERT_EQ(stream.packets.size(), 3u);
    ASSERT_EQ(stream.packets[2]->blocks.size(), 1u);
    EXPECT_EQ(stream.packets[2]->blocks[0].first, 0);
    enc.encode(a.picture(), true, false); // nothing changed: no frame
    EXPECT_EQ(stream.packets.size(), 3u);
    EXPECT_EQ(enc.sentFrames(), 2u);
    const Screen b(96, 40, 90);
    enc.encode(b.picture(), true, false);
    ASSERT_EQ(stream.packets.size(), 5u);
    EXPECT_EQ(stream.packets[3]->kind, 1u);
    EXPECT_EQ(stream.packets[4]->blocks.size(), 6u);
    EXPECT_EQ(deliver(dec, stream), 3);
    expectShown(dec, b);
}

TEST(QorvaneCodec, LateStreamGetsTheStoredTiles)
{
    Qorvane::Encoder enc;
    Screen s(80, 80, 10);
    for (int32_t i = 0; i < 10; ++i) {
        s.pixels[4 * (i * 8)] = static_cast<uint8_t>(i * 20);
        enc.encode(s.picture(), true, false);
    }
    FakeStream stream;
    enc.setStream(&stream);
    enc.resend();
    ASSERT_EQ(stream.packets.size(), 2u);
    EXPECT_EQ(stream.packets[1]->blocks.size(), 9u);
    EXPECT_EQ(enc.sentFrames(), 1u);
    Qorvane::Decoder dec;
    EXPECT_EQ(deliver(dec, stream), 1);
    expectShown(dec, s);
}

TEST(QorvaneCodec, BlocksBeforeAnyRecordAreIgnoredAndUnknownKindsToo)
{
    Qorvane::Decoder dec;
    Packet blocks;
    blocks.kind = 9;
    blocks.blocks.emplace_back(0, std::vector<uint8_t>{0x00, 0x01});
    EXPECT_FALSE(dec.processData(blocks));
    Packet other;
    other.kind = 5;
    EXPECT_FALSE(dec.processData(other));
    EXPECT_FALSE(dec.imageReady());
}

TEST(QorvaneCodec, EncodeTimesKeepAMeanOfTheLastHundred)
{
    // encode reads the clock before and after: the first picture takes 1000 ms, the others 3 ms.
    struct Script {
        static uint32_t tick()
        {
            static uint32_t calls = 0, t = 0;
            const uint32_t c = calls++;
            if (c % 2 == 1) t += c == 1 ? 1000 : 3;
            return t;
        }
    };
    Qorvane::Encoder enc;
    enc.clock = &Script::tick;
    const Screen s(32, 32, 10);
    for (int32_t i = 0; i < 100; ++i) enc.encode(s.picture(), false, false);
    EXPECT_EQ(enc.maxMs(), 1000u);
    EXPECT_EQ(enc.minMs(), 3u);
    EXPECT_EQ(enc.avgMs(), (1000u + 99u * 3u) / 100u);
    enc.encode(s.picture(), false, false); // the 101st replaces the first
    EXPECT_EQ(enc.avgMs(), 3u);
    EXPECT_EQ(enc.lastMs(), 3u);
    EXPECT_EQ(enc.encodedImages(), 101u);
}

TEST(QorvaneCodec, ARefusedRecordStillReplacesTheDecoder)
{
    FakeStream stream;
    Qorvane::Encoder enc;
    enc.setStream(&stream);
    const Screen s(64, 64, 30);
    enc.encode(s.picture(), true, false);
    Qorvane::Decoder dec;
    ASSERT_EQ(deliver(dec, stream), 1);
    ASSERT_EQ(dec.image().width, 64);

    Packet refused; // a kind-1 packet without a usable record
    refused.kind = 1;
    EXPECT_FALSE(dec.processData(refused));
    EXPECT_FALSE(dec.imageReady());
    EXPECT_EQ(dec.image().width, 0);
    EXPECT_EQ(dec.image().pixels, nullptr);
    // Blocks that follow find no image to land in, and no frame is published.
    EXPECT_FALSE(dec.processData(*stream.packets[1]));
    EXPECT_FALSE(dec.imageReady());
    EXPECT_EQ(dec.image().width, 0);
    EXPECT_EQ(dec.image().pixels, nullptr);
}

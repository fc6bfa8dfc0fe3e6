/*
 * Feeds small pictures to an encoder and checks which tiles it queues, under which frame number,
 * and how it decides that a tile has changed. encodeFrame compares a picture with the one the
 * encoder holds and queues the differing tiles, and nextBlock then takes them out one by one. A
 * fake clock makes the time-driven bandwidth balance exact. The compare mode is a process-wide
 * setting, so tests that alter it must put it back.
 */
#include "QVCodec/ScreenEncoderImpl.h"

#include "QVCodec/CodecSettings.h"
#include "QVCodec/Params.h"

#include "CodecTestSupport.h"
#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

using CodecTest::Picture;

namespace {

// The encoder's clock is a plain function pointer that can carry no state, so the time it returns
// has to sit in a global. Tests advance it by hand, in milliseconds.
uint32_t g_now = 1000;
uint32_t fakeClock()
{
    return g_now;
}

// Sets the time and the shared compare mode before each test and restores the mode afterwards,
// also when a failed assertion leaves the test early.
struct EncoderFixture : ::testing::Test {
    QVCodec::ScreenEncoderImpl enc;

    EncoderFixture()
    {
        g_now = 1000;
        enc.clock = &fakeClock;
        QVCodec::CodecSettings::blockCompareMode = 6;
    }
    ~EncoderFixture() override { QVCodec::CodecSettings::blockCompareMode = 6; }

    // Empties the queue and returns the ids in queue order. An id holds the frame number in its
    // upper sixteen bits and the tile index in the lower.
    std::vector<uint32_t> drain()
    {
        std::vector<uint32_t> ids;
        uint32_t id;
        std::vector<uint8_t> bytes;
        while (enc.nextBlock(&id, bytes)) {
            EXPECT_FALSE(bytes.empty());
            ids.push_back(id);
        }
        return ids;
    }
};

} // namespace

TEST_F(EncoderFixture, FirstFrameQueuesEveryTileWithFrameZero)
{
    ASSERT_TRUE(enc.setSize(100, 40));
    Picture pic(100, 40); // identical to the all-transparent initial image
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    // The grid rounds up: 100 pixels need 4 columns, the last 4 wide, and 40 need 2 rows, the last
    // 8 high.
    EXPECT_EQ(enc.blockCount(), 8);
    // The first frame must queue all tiles even though nothing differs, because a viewer has no
    // image yet.
    EXPECT_EQ(drain(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(enc.frameCounter(), 0u);
    std::vector<uint8_t> params;
    enc.getParams(params);
    EXPECT_EQ(params, TestSupport::hex("00 00 00 01 01 00 64 00 02 00 28 00 03 00 20 00 04 00 03 00 05 00 05 00"));
}

TEST_F(EncoderFixture, OnlyChangedTilesAreQueuedWithTheNextFrameNumber)
{
    ASSERT_TRUE(enc.setSize(100, 40));
    Picture pic(100, 40);
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    drain();
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    // An unchanged picture uses up no frame number, so the next real change gets 1 and not 2.
    EXPECT_EQ(enc.frameCounter(), 0u);
    EXPECT_TRUE(drain().empty());
    pic.set(70, 35, 200, 10, 10);
    QVCodec::Rect box;
    // Pixel 70,35 is in column 2 of row 1, so its tile is 1 * 4 + 2 = 6. The box is cut to the 8
    // rows that exist there. Counting leaves the encoder's picture alone, so the encodeFrame below
    // still finds the change.
    EXPECT_EQ(enc.countChangedBlocks(pic.pixels.data(), pic.stride(), &box), 1);
    EXPECT_EQ(box, (QVCodec::Rect{64, 32, 32, 8}));
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    EXPECT_EQ(enc.frameCounter(), 1u);
    EXPECT_EQ(drain(), (std::vector<uint32_t>{(1u << 16) | 6}));
}

TEST_F(EncoderFixture, CompareModes)
{
    struct Case {
        int32_t mode;
        uint32_t before, after;
        bool changed;
    };
    // Modes 2, 3 and 4 compare differences per channel, with 32, 16 and 8 as the first that count:
    // 0x10 to 0x2F is 31 and passes even though higher bits flip. Mode 5 compares the upper five
    // bits, so 0x10 and 0x17 are equal but 0x18 is not. Mode 1 notices a step of one but not a
    // change of alpha alone.
    const Case cases[] = {
        {2, 0xFF101010u, 0xFF2F2F2Fu, false}, // 31 in every channel
        {2, 0xFF101010u, 0xFF103010u, true},  // 32
        {3, 0xFF101010u, 0xFF10101Fu, false}, {3, 0xFF101010u, 0xFF101020u, true},
        {4, 0xFF101010u, 0xFF101017u, false}, {4, 0xFF101010u, 0xFF101018u, true},
        {5, 0xFF101010u, 0xFF171717u, false},                                       // low three bits only
        {5, 0xFF101010u, 0xFF181010u, true},  {9, 0xFF101010u, 0xFF171717u, false}, // unknown modes act as 5
        {9, 0xFF101010u, 0xFF101810u, true},  {1, 0xFF101010u, 0xFF101011u, true},
        {1, 0x00101010u, 0x00202020u, true}, // mode 1 sees colour under transparency
        {1, 0xFF101010u, 0x80101010u, false}, {2, 0x00101010u, 0x00808080u, false},
        {5, 0x00101010u, 0x00808080u, false}, {3, 0x00101010u, 0xFF101010u, true},
        {4, 0xFF101010u, 0x00101010u, true},
    };
    for (const Case& tc : cases) {
        QVCodec::ScreenEncoderImpl e;
        ASSERT_TRUE(e.setSize(8, 8));
        Picture pic(8, 8);
        // Index 9 is pixel 1,1 of the 8 pixel wide picture, so a single pixel decides the result.
        std::memcpy(&pic.pixels[4 * 9], &tc.before, 4);
        e.encodeFrame(pic.pixels.data(), pic.stride(), {});
        std::memcpy(&pic.pixels[4 * 9], &tc.after, 4);
        // The mode changes only after the first picture is stored and goes back before the next
        // case, so every case starts from a picture encoded under mode 6.
        QVCodec::CodecSettings::blockCompareMode = tc.mode;
        EXPECT_EQ(e.countChangedBlocks(pic.pixels.data(), pic.stride(), nullptr), tc.changed ? 1 : 0)
            << "mode " << tc.mode << " " << std::hex << tc.before << " -> " << tc.after;
        QVCodec::CodecSettings::blockCompareMode = 6;
    }
}

TEST_F(EncoderFixture, SetQualityClampsAndDefaults)
{
    // Zero asks for the default of 3, values above 10 are cut to 10, and lossless reports -1
    // whatever number comes with it.
    enc.setQuality(true, 0);
    EXPECT_EQ(enc.quality(), 3);
    enc.setQuality(true, 25);
    EXPECT_EQ(enc.quality(), 10);
    enc.setQuality(false, 7);
    EXPECT_EQ(enc.quality(), -1);
}

TEST_F(EncoderFixture, TooManyTilesAreRefused)
{
    // A width of 32 * 65536 makes 65536 tiles, one more than accepted. An id has just sixteen bits
    // for the tile index. The refused call leaves the size at 0.
    EXPECT_FALSE(enc.setSize(32 * 65536, 32));
    EXPECT_EQ(enc.width(), 0);
    EXPECT_TRUE(enc.setSize(32 * 65535, 32));
}

TEST_F(EncoderFixture, InvalidateOneBlockOnlyIntoAnEmptyQueue)
{
    ASSERT_TRUE(enc.setSize(64, 32));
    Picture pic(64, 32);
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    enc.invalidateOneBlock(); // both tiles still queued
    EXPECT_EQ(drain().size(), 2u);
    // With the queue empty the call puts in one tile, starting at tile 0, and the id shows that
    // the frame number stays 0.
    enc.invalidateOneBlock();
    EXPECT_EQ(drain(), (std::vector<uint32_t>{0}));
    enc.invalidateAll();
    EXPECT_EQ(drain().size(), 2u);
}

TEST_F(EncoderFixture, BandwidthBalanceDrainsAndSelectsTheCompareType)
{
    ASSERT_TRUE(enc.setSize(64, 64));
    Picture blank(64, 64);
    // Payloads are charged when encoded and not when popped: no block is taken out here, yet the
    // balance has already risen to -2896.
    enc.encodeFrame(blank.pixels.data(), blank.stride(), {});
    // -3000, then four payloads of two bytes plus 24 each.
    EXPECT_EQ(enc.bwBalance(), -3000 + 4 * 26);
    EXPECT_EQ(enc.compareType(), 4);
    g_now += 10;
    enc.encodeFrame(blank.pixels.data(), blank.stride(), {});
    // Ten milliseconds drain 10 * 655 / 40 = 163. Multiplying first matters, as 655 / 40 alone
    // would round to 16 and give 160. The unchanged picture adds no payload.
    EXPECT_EQ(enc.bwBalance(), -3000 + 4 * 26 - 10 * 655 / 40);
    EXPECT_EQ(enc.compareType(), 3);
    EXPECT_EQ(QVCodec::CodecSettings::lastCompareType.load(), 3);
    // Six idle seconds: floored at -60000, finest type, but the medium check is due.
    g_now += 6000;
    enc.encodeFrame(blank.pixels.data(), blank.stride(), {});
    EXPECT_EQ(enc.bwBalance(), -60000);
    EXPECT_EQ(enc.compareType(), 3);

    // Above 30000 the balance drains at 75 a millisecond.
    QVCodec::ScreenEncoderImpl busy;
    busy.clock = &fakeClock;
    // Lossless coding of a photo-like picture makes payloads large enough to lift the balance
    // above 30000, which the faster drain rate needs.
    busy.setQuality(false, 0);
    ASSERT_TRUE(busy.setSize(160, 160));
    Picture noise = CodecTest::makeScreen(CodecTest::Content::Photo, 160, 160);
    busy.encodeFrame(noise.pixels.data(), noise.stride(), {});
    const int32_t high = busy.bwBalance();
    ASSERT_GT(high, 30000);
    ASSERT_LT(high, 150000);
    g_now += 1;
    busy.encodeFrame(noise.pixels.data(), noise.stride(), {});
    EXPECT_EQ(busy.bwBalance(), high - 75);
    EXPECT_EQ(busy.compareType(), 2);
}

TEST_F(EncoderFixture, NextChangedBlockWalksDifferingTiles)
{
    ASSERT_TRUE(enc.setSize(96, 32));
    Picture pic(96, 32);
    enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
    pic.set(1, 1, 9, 9, 9);
    pic.set(70, 1, 9, 9, 9);
    // The walk begins at -1, just before tile 0, and the cursor keeps its place between calls.
    QVCodec::ScreenEncoder::Cursor cursor{pic.pixels.data(), pic.stride(), -1, 3};
    ASSERT_TRUE(enc.nextChangedBlock(cursor));
    EXPECT_EQ(cursor.position, 0);
    ASSERT_TRUE(enc.nextChangedBlock(cursor));
    EXPECT_EQ(cursor.position, 2);
    EXPECT_FALSE(enc.nextChangedBlock(cursor));
    // Unlike countChangedBlocks, the walk takes the tiles it reports into the encoder's picture,
    // so nothing differs afterwards.
    EXPECT_EQ(enc.countChangedBlocks(pic.pixels.data(), pic.stride(), nullptr), 0);
}

// A picture said to be opaque codes as its twin with alpha 255 written, whatever its alpha bytes
// hold, and compares as that twin afterwards: in every compare mode, the byte compare's included.
TEST(OpaqueInput, CodesAndComparesAsThePictureWithAlphaWritten)
{
    struct Stored {
        std::vector<uint32_t> ids;
        std::vector<std::vector<uint8_t>> payloads;
        bool operator==(const Stored&) const = default;
    };
    const auto drain = [](QVCodec::ScreenEncoderImpl& enc) {
        Stored s;
        uint32_t id;
        std::vector<uint8_t> bytes;
        while (enc.nextBlock(&id, bytes)) {
            s.ids.push_back(id);
            s.payloads.push_back(bytes);
        }
        return s;
    };
    const Picture written = CodecTest::makeScreen(CodecTest::Content::Ui, 100, 72, 3);
    Picture pad = written; // as the X server leaves its pad byte
    for (size_t i = 3; i < pad.pixels.size(); i += 4) pad.pixels[i] = 0;
    for (int mode : {1, 2, 5, 6}) {
        SCOPED_TRACE(mode);
        QVCodec::CodecSettings::blockCompareMode = mode;
        QVCodec::ScreenEncoderImpl plain, opaque;
        // Both encoders read the same fake time, so time cannot make their output differ.
        for (auto* enc : {&plain, &opaque}) {
            enc->clock = &fakeClock;
            ASSERT_TRUE(enc->setSize(100, 72));
        }
        opaque.setOpaqueInput(true);
        plain.encodeFrame(written.pixels.data(), written.stride(), {});
        opaque.encodeFrame(pad.pixels.data(), pad.stride(), {});
        // The stored picture has alpha 255 although the input had 0. If the input bytes were
        // stored as they came, later compares would depend on the pad byte.
        EXPECT_EQ(opaque.frame(), written.pixels);
        EXPECT_EQ(drain(opaque), drain(plain));
        EXPECT_EQ(opaque.countChangedBlocks(pad.pixels.data(), pad.stride(), nullptr), 0);
        Picture changed = pad;
        // The new pixel also has alpha 0, so the change must be found by its colour. It lies in
        // column 2 of row 1 on a grid 4 wide, hence tile 6.
        changed.set(70, 40, 250, 0, 0, 0);
        EXPECT_EQ(opaque.countChangedBlocks(changed.pixels.data(), changed.stride(), nullptr), 1);
        opaque.encodeFrame(changed.pixels.data(), changed.stride(), {});
        EXPECT_EQ(drain(opaque).ids, (std::vector<uint32_t>{(1u << 16) | 6}));
    }
    // This test does not use the fixture, so it has to restore the shared mode itself.
    QVCodec::CodecSettings::blockCompareMode = 6;
}

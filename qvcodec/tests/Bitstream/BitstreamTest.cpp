/*
 * Pins the codec's bit syntax from both sides. Bit strings written by hand are decoded to expected
 * pixels, and the encoder must produce the same bytes from matching pixels, so a change made alike
 * in encoder and decoder still fails. The lower layers are tested on their own first: the bit
 * writer and reader, the parameter record, block ids and coefficient blocks. The writer tests end
 * with written(), which pads the stream and copies its bytes out.
 */
#include "QVCodec/CoeffCoder.h"
#include "QVCodec/Params.h"
#include "QVCodec/RMBitStream.h"
#include "QVCodec/TileDecoder.h"
#include "QVCodec/TileEncoder.h"
#include "QVCodec/WMBitStream.h"

#include "CodecTestSupport.h"
#include "TestSupport/Hex.h"

#include <gtest/gtest.h>

#include <random>

using CodecTest::bits;
using TestSupport::hex;

namespace {

// Padding becomes part of the stream, so a test that checks bitsWritten() has to do so before this
// call.
std::vector<uint8_t> written(QVCodec::WMBitStream& w)
{
    w.alignToByte();
    return {w.data(), w.data() + w.bytesWritten()};
}

} // namespace

TEST(WMBitStream, WritesMsbFirstAndPadsWithOnes)
{
    uint8_t buf[16] = {};
    QVCodec::WMBitStream w;
    ASSERT_TRUE(w.init(buf, sizeof buf));
    w.putBits(0, 1);
    w.putBits(5, 3);
    w.putBits(0x1234567, 28);
    // The first 32 bits fill one word, 0x51234567. These two zeros stay in the accumulator and
    // receive six 1-bits of padding, giving 00111111 or 3F.
    w.putBits(0, 2);
    EXPECT_EQ(w.bitsWritten(), 34u);
    EXPECT_EQ(written(w), hex("51 23 45 67 3F"));
}

TEST(WMBitStream, OverflowKeepsEarlierBitsAndTurnsInvalid)
{
    uint8_t buf[9] = {}; // rounds down to 8 bytes
    QVCodec::WMBitStream w;
    ASSERT_TRUE(w.init(buf, sizeof buf));
    w.putBits(0xAABBCCDD, 32);
    EXPECT_TRUE(w.isValid());
    // This word ends exactly at the usable end, so the stream turns invalid although no bit has
    // been lost yet. The next putBits() is the one that gets ignored.
    w.putBits(0x11223344, 32);
    EXPECT_FALSE(w.isValid());
    w.putBits(0xFF, 8);
    EXPECT_EQ(TestSupport::Bytes(buf, buf + 8), hex("AA BB CC DD 11 22 33 44"));
    // The ninth byte lies past the rounded size and must stay untouched.
    EXPECT_EQ(buf[8], 0);
    QVCodec::WMBitStream none;
    EXPECT_FALSE(none.init(nullptr, 4));
    EXPECT_FALSE(none.init(buf, 0));
}

TEST(WMBitStream, CopyBitsFromAnUnalignedOffset)
{
    uint8_t a[64] = {}, b[64] = {};
    QVCodec::WMBitStream src, dst;
    ASSERT_TRUE(src.init(a, sizeof a));
    ASSERT_TRUE(dst.init(b, sizeof b));
    src.putBits(0x5, 3);         // 101
    src.putBits(0xDEADBEEF, 32); // stored word plus accumulator
    src.putBits(0x3, 2);         // 11
    dst.putBits(0, 1);
    // Takes bits 3 to 36, which are DEADBEEF and the final 11. They go over as 32 bits and then 2,
    // and the first of these reads spans src's stored word and its accumulator.
    dst.copyBits(src, 3, 34);
    // src holds 3 + 32 + 2 = 37 bits, so from offset 30 only 7 remain: 01111 from the end of
    // DEADBEEF, then 11.
    dst.copyBits(src, 30, 100); // clamped to what src holds
    EXPECT_EQ(dst.bitsWritten(), 1u + 34u + 7u);
    EXPECT_EQ(written(dst), bits("0 11011110101011011011111011101111 11 0111111"));
}

TEST(RMBitStream, ReadsFieldsAndRefusesToReadPastTheEnd)
{
    const auto data = hex("51 23 45 67 3F");
    QVCodec::RMBitStream r;
    ASSERT_TRUE(r.init(data.data(), data.size()));
    EXPECT_EQ(r.getBits(1), 0u);
    EXPECT_EQ(r.getBits(3), 5u);
    EXPECT_EQ(r.peekBits(28), 0x1234567);
    EXPECT_EQ(r.getBits(28), 0x1234567u);
    // 32 of the 40 bits are used, so 9 cannot be had. The refused peek must not consume anything,
    // or the 8-bit read below would fail.
    EXPECT_EQ(r.peekBits(9), -1);
    EXPECT_EQ(r.getBits(8), 0x3Fu);
    EXPECT_FALSE(r.hasData());
    try {
        r.getBits(1);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The text is compared character for character, including its double space.
        EXPECT_STREQ(e.what(), "Not enought data at  RMBitStream::Get");
    }
    EXPECT_FALSE(r.init(nullptr, 3));
}

TEST(Params, DefaultRecordOfFullHd)
{
    const QVCodec::Params p{1920, 1080, 32, 3, 5};
    // An entry is a type byte, a byte n and n + 1 values of 16 bits, low byte first: 01 00 80 07
    // is type 1 with one value, 0x0780 = 1920.
    EXPECT_EQ(p.write(), hex("00 00 00 01 01 00 80 07 02 00 38 04 03 00 20 00 04 00 03 00 05 00 05 00"));
    const auto lossless = QVCodec::Params{8, 8, 32, -1, 8}.write();
    // Skips the four 4-byte entries of types 0 to 3. The quality -1 is stored as FF FF.
    EXPECT_EQ(std::vector<uint8_t>(lossless.begin() + 16, lossless.end()), hex("04 00 FF FF 05 00 08 00"));
}

TEST(Params, ReaderTakesFirstValuesSkipsOthersAndRefusesZeroSizes)
{
    QVCodec::Params p;
    // Type 0 ignored, an unknown type 9 skipped, type 1 with n = 1 takes its first value.
    ASSERT_TRUE(p.read(hex("00 00 00 01 09 00 11 11 01 01 40 00 99 99 02 00 20 00 03 00 10 00 05 00 06 00").data(),
                       26));
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(p.blockSize, 16);
    EXPECT_EQ(p.colorBits, 6);
    const QVCodec::Params before = p;
    // A refused record must leave the width and height read earlier in place, which the last two
    // checks confirm.
    EXPECT_FALSE(p.read(hex("01 00 00 00 02 00 20 00 03 00 10 00").data(), 12)); // W = 0
    QVCodec::Params fresh;
    // Three bytes are less than the smallest entry, which takes four.
    EXPECT_FALSE(fresh.read(hex("01 00 40").data(), 3)); // no entries
    EXPECT_EQ(p.width, before.width);
    EXPECT_EQ(p.height, before.height);
}

TEST(BlockId, FrameInHighHalfAndSerialComparison)
{
    // Only the low 16 bits of the frame number fit: 65537 is 0x10001, so 1 lands in the high half
    // above tile 5.
    EXPECT_EQ(QVCodec::blockId(5, 65537), 0x00010005u);
    // The 16-bit frame number wraps, so 0 follows 65535 and counts as newer. An equal number does
    // not.
    EXPECT_TRUE(QVCodec::frameNewer(0, 65535));
    EXPECT_FALSE(QVCodec::frameNewer(9, 10));
    EXPECT_FALSE(QVCodec::frameNewer(10, 10));
}

// Payloads written by hand from the syntax; c is the colour depth, q the record's quality.
struct DecodeCase {
    const char* name;
    int32_t w, h, c, q;
    std::vector<uint8_t> payload;
    // Expected pixel (red in the low byte) as a function of position.
    uint32_t (*expect)(int32_t x, int32_t y);
};

class TileGolden : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TileGolden, DecodesToTheExpectedPixels)
{
    const DecodeCase& tc = GetParam();
    QVCodec::TileDecoder dec;
    // The fill has a nonzero alpha, so a pixel the decoder fails to write keeps it and cannot pass
    // for a transparent one.
    std::vector<uint32_t> out(static_cast<size_t>(tc.w) * tc.h, 0xDEADBEEF);
    ASSERT_TRUE(dec.decode(tc.payload.data(), tc.payload.size(), tc.w, tc.h, tc.c, tc.q, out.data()));
    for (int32_t y = 0; y < tc.h; ++y)
        for (int32_t x = 0; x < tc.w; ++x) {
            uint32_t p = out[static_cast<size_t>(y) * tc.w + x];
            // Colour under zero alpha is not compared, so the decoder may leave anything in those
            // three bytes.
            if ((p >> 24) == 0) p = 0; // the image keeps transparent pixels all zero
            ASSERT_EQ(p, tc.expect(x, y)) << tc.name << " at " << x << "," << y;
        }
}

// 0x80 is 128 and 0x8A is 138, the mid-grey plus the residual of 10 that a coded luma DC of 2
// yields.
constexpr uint32_t kGrey128 = 0xFF808080u, kGrey138 = 0xFF8A8A8Au;

// Colours in the palette cases are 5-bit values in the order blue, green, red, and decode to the
// value shifted left by 3: blue 1 becomes 0x08 and red 3 becomes 0x18. Strings passed to bits()
// may stop inside a byte, since the tail is filled with 1-bits just as the writer does it.
INSTANTIATE_TEST_SUITE_P(
    Syntax, TileGolden,
    ::testing::Values(
        DecodeCase{"transparent", 32, 32, 5, 3, hex("00 01"), [](int32_t, int32_t) { return 0u; }},
        DecodeCase{"uniform", 32, 32, 5, 3, hex("00 04 22 1B"), [](int32_t, int32_t) { return 0xFF081018u; }},
        // 2x2, no table: literal run 2, raw blue 1 and blue 2, match run 2.
        DecodeCase{"raw", 2, 2, 5, -1, bits("0 111 0010 00001 00000 00000 00010 00000 00000 0010"),
                   [](int32_t x, int32_t) { return x == 0 ? 0xFF080000u : 0xFF100000u; }},
        // 4x1 plain table of two colours, four one-bit indices.
        DecodeCase{"plain", 4, 1, 5, -1, bits("0 000 10 00001 00000 00000 00010 00000 00000 0100 0 1 0 1"),
                   [](int32_t x, int32_t) { return x % 2 ? 0xFF100000u : 0xFF080000u; }},
        // 5x1 one-bit groups: four table literals and an escape with a raw colour.
        DecodeCase{"grouped", 5, 1, 5, -1,
                   bits("0 001 010 00001 00000 00000 00010 00000 00000 0101 00 01 00 01 1 00000 00000 00011"),
                   [](int32_t x, int32_t) { return x == 4 ? 0xFF000018u : (x % 2 ? 0xFF100000u : 0xFF080000u); }},
        DecodeCase{"lossy transparent", 4, 4, 5, 3, bits("10 00"), [](int32_t, int32_t) { return 0u; }},
        // All opaque, luma DC and chroma all zero: mid-grey.
        DecodeCase{"lossy flat", 4, 4, 5, 3, bits("10 01 00 00 00 00 00 00 00 00 00"),
                   [](int32_t, int32_t) { return kGrey128; }},
        // Luma DC 2 (coded as 1, TrailingOnes 0), total_zeros 0: residual 10 at QP 30.
        DecodeCase{"lossy dc", 4, 4, 5, 3, bits("10 01 01 1 1 00 00 00 00 00 00 00 00"),
                   [](int32_t, int32_t) { return kGrey138; }},
        // Run-coded opacity, reference opaque: 2 differing then 14 same.
        DecodeCase{"lossy runs", 4, 4, 5, 3, bits("10 10 1 00010 00001110 00 00 00 00 00 00 00 00 00"),
                   [](int32_t x, int32_t) { return x < 2 ? 0u : kGrey128; }},
        DecodeCase{"lossy bitmap", 2, 2, 5, 3, bits("10 11 0110 00 00 00 00 00 00 00 00 00"),
                   [](int32_t x, int32_t y) { return x != y ? kGrey128 : 0u; }},
        // 32x16 uniform palette grey with macroblock 1 lossy: DC 2, blocks 1-3 horizontal (predicted),
        // block 4 vertical (coded), the rest predicted vertical.
        DecodeCase{"mixed", 32, 16, 5, 3,
                   bits("11 000 000000001 10000 10000 10000 0 10 01 1 1 000 000 000 10000 000 000 000 000 000 000 000 "
                        "000 000 000 000 00 00 00 00 00 00 00 00"),
                   [](int32_t x, int32_t) { return x < 16 ? kGrey128 : kGrey138; }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "lossy
        // dc" becomes lossy_dc.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(TileDecoder, RefusesMalformedPayloads)
{
    struct Bad {
        const char* name;
        int32_t w, h, q;
        std::vector<uint8_t> payload;
    };
    // The two payloads refused for their quality are bit for bit the "lossy flat" one that decodes
    // at quality 3, so the quality argument alone causes the refusal. In the index case the table
    // holds three colours, 0 to 2, and the two-bit index 11 asks for a fourth.
    const std::vector<Bad> cases = {
        {"short table", 32, 32, 3, hex("00 04")},
        {"run past the end", 2, 2, 3, bits("0 111 0101")},
        {"index beyond the table", 4, 1, 3,
         bits("0 000 11 00001 00000 00000 00010 00000 00000 00011 00000 00000 0100 11 11 11 11")},
        {"lossy in a lossless stream", 4, 4, 0xFFFF, bits("10 01 00 00 00 00 00 00 00 00 00")},
        {"lossy quality 11", 4, 4, 11, bits("10 01 00 00 00 00 00 00 00 00 00")},
        {"vertical without above", 8, 4, 3, bits("10 01 00 1 00 00")},
    };
    QVCodec::TileDecoder dec;
    for (const Bad& b : cases) {
        std::vector<uint32_t> out(static_cast<size_t>(b.w) * b.h);
        EXPECT_FALSE(dec.decode(b.payload.data(), b.payload.size(), b.w, b.h, 5, b.q, out.data())) << b.name;
    }
}

// The encoder writes the hand-made payloads above for the same pixels.
TEST(TileEncoder, WritesTheHandMadePayloads)
{
    // Blue is in the low byte here, while the decoder's output has red there. So a, with blue 1,
    // matches 0xFF080000 in the decode cases and e, with red 3, matches 0xFF000018.
    const uint32_t a = 0xFF000001u, b = 0xFF000002u, e = 0xFF030000u; // reduced B, G, R, A
    struct EncodeCase {
        const char* name;
        int32_t w, h, q;
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> payload;
    };
    // In both rows one a is followed only by b. Two literals cover the first a and b, which leaves
    // 40 - 2 = 38 and 41 - 2 = 39 pixels, neighbouring lengths that use different code forms.
    std::vector<uint32_t> uniform(32 * 32, 0xFF030201u), run38(40, b), run39(41, b);
    run38[0] = run39[0] = a;
    const std::vector<EncodeCase> cases = {
        {"transparent", 32, 32, 3, std::vector<uint32_t>(1024, 0), hex("00 01")},
        {"uniform at any quality", 32, 32, 3, uniform, hex("00 04 22 1B")},
        {"raw", 2, 2, -1, {a, b, a, b}, bits("0 111 0010 00001 00000 00000 00010 00000 00000 0010")},
        {"plain", 4, 1, -1, {a, b, a, b}, bits("0 000 10 00001 00000 00000 00010 00000 00000 0100 0 1 0 1")},
        {"grouped",
         5,
         1,
         -1,
         {a, b, a, b, e},
         bits("0 001 010 00001 00000 00000 00010 00000 00000 0101 00 01 00 01 1 00000 00000 00011")},
        // Match runs of 38 (7-bit code) and 39 (long code, B = 6).
        {"run 38", 40, 1, -1, run38, bits("0 111 0010 00001 00000 00000 00010 00000 00000 10 11110")},
        {"run 39", 41, 1, -1, run39, bits("0 111 0010 00001 00000 00000 00010 00000 00000 11 011111")},
    };
    QVCodec::TileEncoder enc;
    std::vector<uint8_t> out(4096);
    for (const EncodeCase& tc : cases) {
        const int32_t n = enc.encode(tc.pixels.data(), tc.w, tc.h, 5, tc.q, out.data(), out.size());
        // Stops the test before a result of zero or less is used as the end of the output range
        // below.
        ASSERT_GT(n, 0) << tc.name;
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), tc.payload) << tc.name;
    }
}

TEST(CoeffCoder, TotalZerosFifteenIsEightZeroBits)
{
    uint8_t buf[8] = {};
    QVCodec::WMBitStream w;
    ASSERT_TRUE(w.init(buf, sizeof buf));
    QVCodec::Block4 block{};
    block[15] = 1; // scan position 15
    QVCodec::CoeffCoder::write(w, block);
    // Three bits for the single coefficient and eight for the fifteen zeros before it.
    EXPECT_EQ(w.bitsWritten(), 11u);
    const auto data = written(w);
    EXPECT_EQ(data, bits("10 0 00000000"));
    QVCodec::RMBitStream r;
    ASSERT_TRUE(r.init(data.data(), data.size()));
    EXPECT_EQ(QVCodec::CoeffCoder::read(r), block);
    // Padding brought the 11 bits up to two bytes, so a reader that consumed the block exactly has
    // 16 - 11 = 5 left.
    EXPECT_EQ(r.bitsLeft(), 5u);
}

TEST(CoeffCoder, RandomBlocksRoundTripAndLargeLevelsAreClamped)
{
    // The fixed seed gives the same blocks on each run, so a failing block number can be
    // reproduced.
    std::mt19937 rng(7);
    std::vector<uint8_t> buf(1 << 16);
    QVCodec::WMBitStream w;
    ASSERT_TRUE(w.init(buf.data(), buf.size()));
    std::vector<QVCodec::Block4> blocks;
    for (int32_t i = 0; i < 2000; ++i) {
        QVCodec::Block4 b{};
        // Ranges from 0, where each coefficient is skipped and the block stays empty, to 16, where
        // none is skipped.
        const int32_t density = static_cast<int32_t>(rng() % 17);
        for (int32_t& v : b) {
            if (static_cast<int32_t>(rng() % 16) >= density) continue;
            const uint32_t kind = rng() % 8;
            // Half of the picks are 1, three in eight lie in 0..39 and one in eight in 0..4999, so
            // short codes, medium levels and levels that need clamping all get drawn.
            v = kind < 4 ? 1 : (kind < 7 ? static_cast<int32_t>(rng() % 40) : static_cast<int32_t>(rng() % 5000));
            if (rng() & 1) v = -v;
        }
        QVCodec::CoeffCoder::write(w, b);
        // Looks at b after write(), which has to clamp the block in place. The clamped values are
        // also what is saved for comparison, since the stream cannot give back the original large
        // ones.
        for (int32_t v : b) ASSERT_LE(std::abs(v), QVCodec::CoeffCoder::kMaxEscapeLevel + 1);
        blocks.push_back(b);
    }
    // Guards the comparison below: had the buffer filled up, later blocks would have been dropped
    // silently.
    ASSERT_TRUE(w.isValid());
    const auto data = written(w);
    QVCodec::RMBitStream r;
    ASSERT_TRUE(r.init(data.data(), data.size()));
    // Blocks follow each other without separators, so one block read with a wrong length also
    // shifts those after it.
    for (size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(QVCodec::CoeffCoder::read(r), blocks[i]) << "block " << i;
}

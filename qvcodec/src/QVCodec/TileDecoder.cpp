/*
 * Turns one tile payload back into pixels. decode reads the marker bits and takes one of two
 * paths: decodePalette fills m_keys, which become pixels before any lossy macroblocks are decoded
 * over them, or decodeAlpha writes opacity straight into the output before the lossy layer runs on
 * the whole tile. Widths of table indices and long runs are not in the payload, so they are
 * derived from the tile and table sizes exactly as the encoder derives them. A bad field throws
 * inside and leaves decode as false.
 */
#include "QVCodec/TileDecoder.h"

#include "Log/Log.h"
#include "QVCodec/AlphaCode.h"
#include "QVCodec/PictureTools.h"

#include <bit>

namespace QVCodec {

// Counts the bits of n - 1, the largest index among n entries: for n = 5 that is 4, so 3 bits; for
// n = 4 it is 3, so 2 bits.
int32_t ceilLog2(uint32_t n) noexcept
{
    return n <= 1 ? 0 : 32 - std::countl_zero(n - 1);
}

namespace {

uint32_t readRaw(RMBitStream& in, int32_t c)
{
    // The initialisers run left to right, so the channels are read blue, green, red, the order in
    // which putRaw writes them.
    const uint32_t b = in.getBits(c), g = in.getBits(c), r = in.getBits(c);
    return b | (g << 8) | (r << 16);
}

// Prefix 0 carries lengths 0-7 in 3 bits, prefix 10 carries 8-39 in 5 bits, and prefix 11 carries
// longer ones in a field as wide as the tile size needs.
uint32_t readRunLength(RMBitStream& in, int32_t bits)
{
    if (in.getBits(1) == 0) return in.getBits(3);
    if (in.getBits(1) == 0) return in.getBits(5) + 8;
    return in.getBits(bits) + 8;
}

} // namespace

uint32_t keyToPixel(uint32_t key, int32_t c) noexcept
{
    // Key 0 has to leave early: the next line sets alpha to 255 and would make a transparent pixel
    // opaque.
    if (key == 0) return 0;
    const uint32_t p = ((key >> 16) & 0xFF) | (key & 0xFF00) | ((key & 0xFF) << 16) | 0xFF000000u;
    return PictureTools::expandDepth(p, c);
}

namespace {

[[noreturn]] void fail(const char* what)
{
    throw Exception(what);
}

} // namespace

// Fills m_keys in scan order from runs that alternate between literal and predicted pixels,
// literal first. v picks the literal coding: 0 is a plain table index, 1 to 6 a v-bit group number
// with an escape to a raw colour, 7 raw colours without a table.
void TileDecoder::decodePalette(RMBitStream& in, int32_t w, int32_t h, int32_t c)
{
    const uint32_t n = static_cast<uint32_t>(w * h);
    const int32_t bits = ceilLog2(n);
    const uint32_t v = in.getBits(3);
    uint32_t t = 0;
    m_table.clear();
    if (v <= 6) {
        t = in.getBits(bits);
        m_table.reserve(t);
        for (uint32_t i = 0; i < t; ++i) m_table.push_back(readRaw(in, c));
    }
    m_keys.assign(n, 0);
    // The flag bit is read only when the first two tests pass, so their order is part of the
    // format. A 0 bit means a uniform tile without runs: the table's one colour, or transparent
    // when the table is empty.
    if (v == 0 && t <= 1 && in.getBits(1) == 0) {
        if (t == 1) m_keys.assign(n, m_table[0]);
        return;
    }
    int32_t indexBits = 0;
    uint32_t escape = 0;
    if (v == 0) {
        indexBits = ceilLog2(t);
    } else if (v <= 6) {
        // The all-ones group is kept back as the escape. With v = 2 and t = 10, three groups share
        // the table at up to 4 entries each, so 2 index bits follow the group number.
        const uint32_t groups = (1u << v) - 1;
        indexBits = ceilLog2((t + groups - 1) / groups);
        escape = groups;
    }
    uint32_t pos = 0;
    bool literal = true;
    while (pos < n) {
        const uint32_t length = readRunLength(in, bits);
        // pos is below n here, so the subtraction cannot wrap.
        if (length > n - pos) fail("TileDecoder - run past the tile's end");
        for (uint32_t end = pos + length; pos < end; ++pos) {
            uint32_t key;
            if (literal) {
                if (v == 7) {
                    key = readRaw(in, c);
                } else {
                    uint32_t index;
                    if (v == 0) {
                        index = in.getBits(indexBits);
                    } else {
                        const uint32_t g = in.getBits(static_cast<int32_t>(v));
                        if (g == escape) {
                            m_keys[pos] = readRaw(in, c);
                            continue;
                        }
                        index = (g << indexBits) + in.getBits(indexBits);
                    }
                    // The groups can address more than the table holds: with t = 10, three groups
                    // of 4 reach index 11.
                    if (index >= t) fail("TileDecoder - table index beyond the table");
                    key = m_table[index];
                }
            } else {
                const int32_t x = static_cast<int32_t>(pos % w), y = static_cast<int32_t>(pos / w);
                const uint32_t left = x > 0 ? m_keys[pos - 1] : 0;
                const uint32_t above = y > 0 ? m_keys[pos - w] : 0;
                const uint32_t aboveLeft = x > 0 && y > 0 ? m_keys[pos - w - 1] : 0;
                key = PictureTools::medPredict(left, above, aboveLeft, x, y);
            }
            m_keys[pos] = key;
        }
        literal = !literal;
    }
}

void TileDecoder::decodeAlpha(RMBitStream& in, int32_t w, int32_t h, uint32_t* out, bool& anyOpaque)
{
    const uint32_t n = static_cast<uint32_t>(w * h);
    const uint32_t code = in.getBits(2);
    anyOpaque = code != AlphaCode::Transparent;
    if (code == AlphaCode::Transparent) {
        for (uint32_t i = 0; i < n; ++i) out[i] = 0;
        return;
    }
    if (code == AlphaCode::Opaque) {
        for (uint32_t i = 0; i < n; ++i) out[i] = 0xFF000000u;
        return;
    }
    if (code == AlphaCode::Mask) {
        for (uint32_t i = 0; i < n; ++i) out[i] = in.getBits(1) ? 0xFF000000u : 0;
        return;
    }
    const bool firstRowRef = in.getBits(1) != 0;
    uint32_t pos = 0;
    // The reference is the pixel one row up, read back from out itself, so pixels must be written
    // in scan order. The first row has none and uses the transmitted bit.
    auto ref = [&](uint32_t i) { return i < static_cast<uint32_t>(w) ? firstRowRef : out[i - w] != 0; };
    while (pos < n) {
        const uint32_t d = in.getBits(5), s = in.getBits(8);
        if (d + s > n - pos) fail("TileDecoder - opacity run past the tile's end");
        for (uint32_t i = 0; i < d; ++i, ++pos) out[pos] = ref(pos) ? 0 : 0xFF000000u;
        for (uint32_t i = 0; i < s; ++i, ++pos) out[pos] = ref(pos) ? 0xFF000000u : 0;
    }
}

bool TileDecoder::decode(const uint8_t* data, size_t size, int32_t w, int32_t h, int32_t c, int32_t quality,
                         uint32_t* out)
{
    if (w < 1 || h < 1 || w * h > 16384 || c < 1 || c > 8) return false;
    RMBitStream in;
    if (!in.init(data, size)) return false;
    const uint32_t n = static_cast<uint32_t>(w * h);
    const bool lossyAllowed = quality >= 1 && quality <= 10;
    const int32_t qp = PictureTools::qpOf(quality);
    try {
        const int64_t head = in.peekBits(2); // a payload holds at least 8 bits
        const bool lossyTile = head == 2;
        // A palette tile's marker is a single 0 bit, so a peek of 0 or 1 already shows the first
        // bit of v, which must stay in the stream.
        in.getBits(head == 0 || head == 1 ? 1 : 2);
        if (!lossyTile) {
            const bool mixed = head == 3;
            decodePalette(in, w, h, c);
            for (uint32_t i = 0; i < n; ++i) out[i] = keyToPixel(m_keys[i], c);
            if (mixed) {
                const int32_t mbw = (w + 15) / 16, mbCount = mbw * ((h + 15) / 16);
                // The mask is a 32-bit word indexed by macroblock, so the count is bounded before
                // any shift.
                if (mbCount > 31) fail("TileDecoder - mixed tile of more than 31 macroblocks");
                const uint32_t mask = in.getBits(mbCount);
                if (mask && !lossyAllowed) fail("TileDecoder - lossy macroblocks in a lossless stream");
                for (int32_t mb = 0; mb < mbCount; ++mb) {
                    if (!(mask & (1u << mb))) continue;
                    LossyLayer::Region r{(mb % mbw) * 16, (mb / mbw) * 16, 0, 0, w};
                    r.width = std::min(16, w - r.x);
                    r.height = std::min(16, h - r.y);
                    m_lossy.decode(in, out, r, qp);
                }
            }
        } else {
            bool anyOpaque = false;
            decodeAlpha(in, w, h, out, anyOpaque);
            if (anyOpaque) {
                if (!lossyAllowed) fail("TileDecoder - lossy tile in a lossless stream");
                m_lossy.decode(in, out, LossyLayer::Region{0, 0, w, h, w}, qp);
            }
        }
    } catch (const Exception& e) {
        LOG_DBG("TileDecoder::decode() - %s", e.what());
        return false;
    }
    return true;
}

} // namespace QVCodec

/*
 * Codes a tile as the smallest of several estimated forms. encode turns pixels into keys, predicts
 * each key from its neighbours, splits the tile into literal and predicted runs, and gathers costs
 * per macroblock; from these it decides which macroblocks become lossy. buildKeys, predict,
 * buildRuns and gatherStats must run in that order, because each reads the members the earlier
 * ones filled, and the last three must run again whenever m_keys changes. writePalette and
 * writeAlpha then write from that shared state, and their layout has to match what TileDecoder
 * reads.
 */
#include "QVCodec/TileEncoder.h"

#include "QVCodec/AlphaCode.h"
#include "QVCodec/PictureTools.h"
#include "QVCodec/TileDecoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <unordered_map>

namespace QVCodec {

namespace {

void putRaw(WMBitStream& out, uint32_t key, int32_t c) noexcept
{
    out.putBits(key & 0xFF, c);
    out.putBits((key >> 8) & 0xFF, c);
    out.putBits((key >> 16) & 0xFF, c);
}

} // namespace

void TileEncoder::buildKeys(const uint32_t* pixels, uint32_t n)
{
    m_keys.resize(n);
    m_opaque = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t p = pixels[i];
        if (p == 0) {
            m_keys[i] = 0;
            continue;
        }
        ++m_opaque;
        const uint32_t v = p & 0xFFFFFF;
        // Key 0 is reserved for transparent, so opaque black, whose colour bits are 0, becomes key
        // 1. Without this, black would decode as transparent.
        m_keys[i] = v ? v : 1;
    }
}

// Neighbours outside the tile count as 0, as in TileDecoder::decodePalette. The decoder predicts
// from keys it has already rebuilt, so any difference here would spread through the rest of the
// tile.
void TileEncoder::predict(int32_t w, int32_t h)
{
    m_pred.resize(m_keys.size());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            m_pred[i] = PictureTools::medPredict(x > 0 ? m_keys[i - 1] : 0, y > 0 ? m_keys[i - w] : 0,
                                                 x > 0 && y > 0 ? m_keys[i - w - 1] : 0, x, y);
        }
    }
}

// Run parity carries the meaning: even entries are literal, odd ones predicted. The first literal
// run may have length 0 when the tile opens with a match. With X for a mismatch and M for a match,
// X M X M M M becomes a literal run of 3 and a predicted run of 3.
void TileEncoder::buildRuns(uint32_t n)
{
    m_runs.clear();
    uint32_t i = 0;
    while (i < n) {
        uint32_t start = i;
        while (i < n) {
            // A one-pixel match that a mismatch ends is cheaper as one more literal.
            if (m_keys[i] != m_pred[i] || (i + 1 < n && m_keys[i + 1] != m_pred[i + 1])) {
                ++i;
                continue;
            }
            break;
        }
        m_runs.push_back({start, i - start});
        if (i >= n) break;
        start = i;
        while (i < n && m_keys[i] == m_pred[i]) ++i;
        m_runs.push_back({start, i - start});
    }
}

// Must return exactly the sizes writeRunLength produces, since the choice between palette and
// lossy rests on them. m_bits has to be set first.
int32_t TileEncoder::runCodeBits(uint32_t length) const noexcept
{
    if (length <= 7) return 4;
    if (length <= 38) return 7;
    return m_bits + 2;
}

void TileEncoder::writeRunLength(WMBitStream& out, uint32_t length) const noexcept
{
    if (length <= 7) {
        out.putBits(length, 4);
    } else if (length <= 38) {
        // Length 20 gives 0x40 | 12, the bits 10 01100; the decoder takes off the prefix and adds
        // 8 again.
        out.putBits(0x40 | (length - 8), 7);
    } else {
        out.putBits(3, 2);
        out.putBits(length - 8, m_bits);
    }
}

// Macroblocks are numbered row by row, with partial ones at the right edge counted. In a tile 40
// wide there are 3 per row, so x = 35, y = 17 falls in 1 * 3 + 2 = 5.
int32_t TileEncoder::mbOf(uint32_t pos, int32_t w) const noexcept
{
    const int32_t x = static_cast<int32_t>(pos % w), y = static_cast<int32_t>(pos / w);
    return (y / 16) * ((w + 15) / 16) + x / 16;
}

void TileEncoder::gatherStats(int32_t w, int32_t h)
{
    const int32_t mbCount = ((w + 15) / 16) * ((h + 15) / 16);
    m_mbRunBits.assign(mbCount, 0);
    m_mbLiterals.assign(mbCount, 0);
    m_colours.clear();
    m_colourIndex.clear();
    m_literals = 0;
    std::unordered_map<uint32_t, int32_t> index;
    for (size_t r = 0; r < m_runs.size(); ++r) {
        const Run& run = m_runs[r];
        // The whole length code is charged to the macroblock where the run starts, even if the run
        // crosses into others, so the per-macroblock costs are estimates.
        m_mbRunBits[mbOf(run.start, w)] += runCodeBits(run.length);
        if (r & 1) continue;
        for (uint32_t p = run.start; p < run.start + run.length; ++p) {
            const int32_t mb = mbOf(p, w);
            const auto [it, fresh] = index.try_emplace(m_keys[p], static_cast<int32_t>(m_colours.size()));
            // Colours are listed in order of first literal use, which later becomes their table
            // order. Predicted pixels never add a colour.
            if (fresh) m_colours.push_back({m_keys[p], 0, 0});
            Colour& col = m_colours[it->second];
            ++col.uses;
            // The guard keeps the shift defined. The bits are read only for lossy choices, which
            // need at most 31 macroblocks.
            if (mb < 32) col.mbs |= 1u << mb;
            m_colourIndex.push_back(it->second);
            ++m_mbLiterals[mb];
            ++m_literals;
        }
    }
}

void TileEncoder::writeAlpha(WMBitStream& out, int32_t w, int32_t h) const
{
    const uint32_t n = static_cast<uint32_t>(w * h);
    // r is the opposite of the first pixel's state, so pixel 0 always counts as a difference and
    // the first record begins with d of at least 1.
    const bool r = m_keys[0] == 0;
    auto opaque = [&](uint32_t i) { return m_keys[i] != 0; };
    auto ref = [&](uint32_t i) { return i < static_cast<uint32_t>(w) ? r : opaque(i - w); };
    // Run records (d opposite, then s same), closed at d = 31, s = 255 or a difference after a same.
    std::vector<std::pair<uint32_t, uint32_t>> records;
    uint32_t d = 0, s = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (opaque(i) != ref(i)) {
            if (s > 0) {
                records.emplace_back(d, s);
                d = s = 0;
            }
            if (++d == 31) {
                records.emplace_back(d, 0);
                d = 0;
            }
        } else if (++s == 255) {
            records.emplace_back(d, s);
            d = s = 0;
        }
    }
    if (d || s) records.emplace_back(d, s);
    // A record takes 13 bits and a mask one bit per pixel, so this is where runs stop paying. For
    // 32 x 32 pixels the limit is 1024 / 13 = 78 records.
    const size_t limit = std::min<size_t>(1024, ((n + 7) & ~7u) / 13);
    if (records.size() >= limit) {
        out.putBits(toWire(AlphaCode::Mask), 2);
        for (uint32_t i = 0; i < n; ++i) out.putBits(opaque(i) ? 1 : 0, 1);
    } else if (m_opaque == 0) {
        out.putBits(toWire(AlphaCode::Transparent), 2);
    } else if (m_opaque == n) {
        out.putBits(toWire(AlphaCode::Opaque), 2);
    } else {
        out.putBits(toWire(AlphaCode::Runs), 2);
        out.putBits(r ? 1 : 0, 1);
        for (const auto& [rd, rs] : records) {
            out.putBits(rd, 5);
            out.putBits(rs, 8);
        }
    }
}

void TileEncoder::writePalette(WMBitStream& out, int32_t c, bool onePixel)
{
    const uint32_t n = static_cast<uint32_t>(m_keys.size());
    const uint32_t d = static_cast<uint32_t>(m_colours.size());
    uint32_t repeated = 0, repeatedUses = 0, once = 0;
    for (const Colour& col : m_colours) {
        if (col.uses > 1) {
            ++repeated;
            repeatedUses += col.uses;
        } else {
            ++once;
        }
    }
    int32_t v;
    if (onePixel) {
        // With a 0-bit size field the table cannot hold even one colour, so the pixel has to go
        // out raw.
        v = 7; // a one-pixel tile's table size field is 0 bits wide
    } else if (d < 2) {
        // When no colour repeats, a table only adds to the raw colours. The size field also has
        // just m_bits bits: 1024 distinct colours in a 1024-pixel tile would not fit in 10.
        v = 0;
    } else if (repeated == 0 || d == n) {
        v = 7;
    } else {
        v = 0;
        int64_t best = int64_t{ceilLog2(d)} * (repeatedUses + once) + 3 * c * d;
        if (once > 0) {
            // Tries sending single-use colours raw behind an escape, keeping only repeated ones in
            // the table. With c = 5, 17 single colours and 3 repeated ones used 100 times, v = 0
            // costs 5 * 117 + 300 = 885 bits, while k = 2 costs 17 * 17 + 100 * 2 + 45 = 534 and
            // wins.
            for (int32_t k = 1; k <= 6; ++k) {
                const uint32_t groups = (1u << k) - 1;
                const int32_t ik = ceilLog2(std::max<uint32_t>(1, (repeated + groups - 1) / groups));
                const int64_t cost = int64_t{once} * (3 * c + k) + int64_t{repeatedUses} * (k + ik) + 3 * c * repeated;
                if (cost < best) {
                    best = cost;
                    v = k;
                }
            }
        }
    }
    out.putBits(static_cast<uint32_t>(v), 3);
    // Table position of each colour (v 1-6: repeated colours only, -1 for the others).
    std::vector<int32_t> position(d, -1);
    uint32_t t = 0;
    if (v <= 6) {
        for (uint32_t i = 0; i < d; ++i) {
            if (v == 0 || m_colours[i].uses > 1) position[i] = static_cast<int32_t>(t++);
        }
        out.putBits(t, m_bits);
        for (uint32_t i = 0; i < d; ++i) {
            if (position[i] >= 0) putRaw(out, m_colours[i].key, c);
        }
    }
    // With v = 0 the table holds all d colours, so this test agrees with the decoder's t <= 1 and
    // both sides expect the flag bit in the same cases.
    if (v == 0 && d <= 1) {
        const bool uniform = m_opaque == 0 || m_opaque == n;
        out.putBits(uniform ? 0 : 1, 1);
        if (uniform) return;
    }
    int32_t indexBits = 0;
    uint32_t escape = 0;
    if (v == 0) {
        indexBits = ceilLog2(t);
    } else if (v <= 6) {
        escape = (1u << v) - 1;
        indexBits = ceilLog2((t + escape - 1) / escape);
    }
    size_t literal = 0;
    for (size_t r = 0; r < m_runs.size(); ++r) {
        writeRunLength(out, m_runs[r].length);
        if (r & 1) continue;
        for (uint32_t i = 0; i < m_runs[r].length; ++i) {
            // m_colourIndex has one entry per literal pixel in run order, so one counter carried
            // across the literal runs walks it in step.
            const int32_t ci = m_colourIndex[literal++];
            const uint32_t key = m_colours[ci].key;
            if (v == 7) {
                putRaw(out, key, c);
            } else if (v == 0) {
                out.putBits(static_cast<uint32_t>(position[ci]), indexBits);
            } else if (position[ci] < 0) {
                out.putBits(escape, v);
                putRaw(out, key, c);
            } else {
                const uint32_t e = static_cast<uint32_t>(position[ci]);
                // The upper part never equals the escape, because t is at most escape <<
                // indexBits. With v = 2 and t = 10, entry 9 is sent as group 2 and index 1, and
                // group 3 stays free.
                out.putBits(e >> indexBits, v);
                out.putBits(e & ((1u << indexBits) - 1), indexBits);
            }
        }
    }
}

int32_t TileEncoder::encode(const uint32_t* pixels, int32_t w, int32_t h, int32_t c, int32_t quality, uint8_t* out,
                            size_t capacity, uint32_t* recon)
{
    const uint32_t n = static_cast<uint32_t>(w * h);
    // Needed before gatherStats, whose run costs depend on this width.
    m_bits = ceilLog2(n);
    buildKeys(pixels, n);
    predict(w, h);
    buildRuns(n);
    gatherStats(w, h);
    const int32_t mbw = (w + 15) / 16, mbCount = mbw * ((h + 15) / 16);
    // Shifting a 32-bit value by 32 is undefined, so large tiles take the constant.
    const uint32_t full = mbCount >= 32 ? 0xFFFFFFFFu : (1u << mbCount) - 1;
    const bool lossy = quality >= 1 && quality <= 10 && mbCount <= 31;
    const int32_t qp = PictureTools::qpOf(quality);
    uint32_t mask = full;
    std::vector<size_t> mbOffset(mbCount, 0), mbBits(mbCount, 0);
    WMBitStream scratch;
    if (lossy) {
        uint32_t d = static_cast<uint32_t>(m_colours.size());
        int32_t m = ceilLog2(d);
        int64_t u = 0;
        for (int32_t mb = 0; mb < mbCount; ++mb) u += int64_t{m} * m_mbLiterals[mb] + m_mbRunBits[mb];
        // When palette indices and runs alone are estimated above 2 bits per pixel, 2048 bits for
        // 32 x 32, the tile goes lossy as a whole and the trials are skipped.
        if (u > 2 * int64_t{n}) {
            mask = 0;
        } else {
            m_scratch.resize(kScratchBytes);
            scratch.init(m_scratch.data(), m_scratch.size());
            // A macroblock whose trial did not fit in the scratch area keeps INT64_MAX, so it can
            // never win against the palette.
            std::vector<int64_t> lossyBits(mbCount, INT64_MAX);
            for (int32_t mb = 0; mb < mbCount; ++mb) {
                LossyLayer::Region r{(mb % mbw) * 16, (mb / mbw) * 16, 0, 0, w};
                r.width = std::min(16, w - r.x);
                r.height = std::min(16, h - r.y);
                // Offset and length are kept so that a chosen trial can be copied into the payload
                // bit for bit instead of being coded again.
                mbOffset[mb] = scratch.bitsWritten();
                m_lossy.encode(scratch, pixels, r, c, qp, recon);
                if (!scratch.isValid()) break;
                mbBits[mb] = scratch.bitsWritten() - mbOffset[mb];
                lossyBits[mb] = static_cast<int64_t>(mbBits[mb]);
            }
            uint32_t decided = 0;
            // Each round settles the undecided macroblock that is dearest as palette. Costs are
            // computed afresh because every switch to lossy can shrink the colour count and so the
            // index width m for the others.
            for (int32_t round = 0; round < mbCount; ++round) {
                int32_t pick = -1;
                int64_t pickCost = -1;
                for (int32_t mb = 0; mb < mbCount; ++mb) {
                    if (decided & (1u << mb)) continue;
                    const int64_t cost = m_mbRunBits[mb] + int64_t{m} * m_mbLiterals[mb];
                    if (cost > pickCost) {
                        pick = mb;
                        pickCost = cost;
                    }
                }
                // Making the last palette macroblock lossy also saves the colour table. With 460
                // palette bits, a 500-bit trial loses, but with 12 colours at c = 5 the table adds
                // 180, and 500 beats 640.
                const bool last = mask == (1u << pick);
                if (lossyBits[pick] < pickCost + (last ? int64_t{3} * c * d : 0)) {
                    mask &= ~(1u << pick);
                    d = 0;
                    for (const Colour& col : m_colours) d += (col.mbs & mask) ? 1 : 0;
                    m = ceilLog2(d);
                }
                decided |= 1u << pick;
            }
        }
    }
    WMBitStream bits;
    bits.init(out, capacity);
    // Reached by the early estimate or by every macroblock turning lossy; in the second case the
    // trials are dropped and the tile is coded as one region.
    if (mask == 0) {
        bits.putBits(2, 2);
        writeAlpha(bits, w, h);
        if (m_opaque > 0) m_lossy.encode(bits, pixels, LossyLayer::Region{0, 0, w, h, w}, c, qp, recon);
        if (recon) {
            for (uint32_t i = 0; i < n; ++i) recon[i] = m_keys[i] ? recon[i] | 0xFF000000u : 0;
        }
    } else {
        // mask holds the palette macroblocks; the wire marks the lossy ones.
        const uint32_t lossyMbs = full & ~mask;
        const bool mixed = lossyMbs != 0;
        if (mixed) {
            bits.putBits(3, 2);
            for (uint32_t p = 0; p < n; ++p) {
                if (!(lossyMbs & (1u << mbOf(p, w)))) continue;
                if (m_keys[p] == 0) continue;
                const int32_t x = static_cast<int32_t>(p % w), y = static_cast<int32_t>(p / w);
                const uint32_t pu = PictureTools::medPredict(x > 0 ? m_keys[p - 1] : 0, y > 0 ? m_keys[p - w] : 0,
                                                             x > 0 && y > 0 ? m_keys[p - w - 1] : 0, x, y);
                // Lossy pixels take their predicted key, so they mostly join predicted runs and
                // need no literals. The key must stay nonzero, because the palette also carries
                // these macroblocks' opacity. Going in scan order lets later predictions see the
                // replaced keys.
                m_keys[p] = pu <= 1 ? 1 : pu;
            }
            // Predictions, runs and colours still describe the old keys and would not match what
            // the decoder rebuilds.
            predict(w, h);
            buildRuns(n);
            gatherStats(w, h);
        } else {
            bits.putBits(0, 1);
        }
        writePalette(bits, c, n == 1 && m_colours.size() == 1);
        if (mixed) {
            bits.putBits(lossyMbs, mbCount);
            // Ascending order is required: the decoder walks the mask from bit 0 and the pieces
            // carry no index of their own.
            for (int32_t mb = 0; mb < mbCount; ++mb) {
                if (lossyMbs & (1u << mb)) bits.copyBits(scratch, mbOffset[mb], mbBits[mb]);
            }
        }
        if (recon) {
            for (uint32_t p = 0; p < n; ++p) {
                const uint32_t px = keyToPixel(m_keys[p], c);
                if (lossyMbs & (1u << mbOf(p, w)))
                    recon[p] = px ? (recon[p] & 0xFFFFFF) | 0xFF000000u : 0;
                else
                    recon[p] = px;
            }
        }
    }
    bits.alignToByte();
    if (!bits.isValid()) return -1;
    return static_cast<int32_t>(bits.bytesWritten());
}

// Skips prediction and statistics by sending one literal run of n raw colours with v = 7. For 32 x
// 32 at c = 8 that is 4 + 12 + 24576 bits, 3074 bytes.
int32_t TileEncoder::encodeRaw(const uint32_t* pixels, int32_t w, int32_t h, int32_t c, uint8_t* out, size_t capacity)
{
    const uint32_t n = static_cast<uint32_t>(w * h);
    m_bits = ceilLog2(n);
    buildKeys(pixels, n);
    WMBitStream bits;
    bits.init(out, capacity);
    bits.putBits(0, 1);
    bits.putBits(7, 3);
    writeRunLength(bits, n);
    for (uint32_t i = 0; i < n; ++i) putRaw(bits, m_keys[i], c);
    bits.alignToByte();
    if (!bits.isValid()) return -1;
    return static_cast<int32_t>(bits.bytesWritten());
}

} // namespace QVCodec

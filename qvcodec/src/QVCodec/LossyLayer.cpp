/*
 * Codes a region as 4x4 blocks inside 16x16 macroblocks and decodes it by the same walk. Both
 * directions call prepare() first, then handle, per macroblock, the luma blocks that start inside
 * the region and eight chroma blocks. Each block's reconstruction is stored before the next one is
 * predicted, so the encoder predicts from the samples the decoder will hold. The mode slots and
 * the two chroma DC predictors are shared context as well: changing their updates or the block
 * order on one side alone makes the streams unreadable to the other.
 */
#include "QVCodec/LossyLayer.h"

#include "QVCodec/CoeffCoder.h"

#include <algorithm>

namespace QVCodec {

namespace {

constexpr int32_t kSampleLimit = 1 << 16;
// Bounds the summed chroma DC. At qp 32 the DC scale is 13 << 5 = 416, so the largest product is
// about 6.8 million, far inside 32 bits.
constexpr int32_t kDcLimit = 1 << 14;

} // namespace

// Resets planes and slots, so nothing carries over from an earlier call, even one that threw.
// Sizes round up to whole macroblocks: a 20x10 region gets a 32x16 luma plane, 16x8 chroma planes
// and m_d = 5.
void LossyLayer::prepare(const Region& r)
{
    m_pw = (r.width + 15) & ~15;
    m_ph = (r.height + 15) & ~15;
    m_d = r.width / 4;
    m_y.assign(static_cast<size_t>(m_pw) * m_ph, 0);
    m_cb.assign(static_cast<size_t>(m_pw / 2) * (m_ph / 2), 0);
    m_cr.assign(m_cb.size(), 0);
    m_slots.assign(static_cast<size_t>(m_pw / 4 + m_d * (m_ph / 4) + 1), 1);
}

// Takes the smaller of the slots above and to the left, or the left slot alone while s is below
// m_d. Must not be called for the block at (0, 0), which has no slot before it.
int32_t LossyLayer::predictedMode(int32_t s, int32_t bx) const noexcept
{
    if (s < m_d) return m_slots[s - 1];
    int32_t p = m_slots[s - m_d];
    if (bx / 4 > 0) p = std::min<int32_t>(p, m_slots[s - 1]);
    return p;
}

void LossyLayer::storeBlock(std::vector<int32_t>& plane, int32_t stride, int32_t x, int32_t y, const Block4& pred,
                            const Block4& residual) noexcept
{
    for (int32_t r = 0; r < 4; ++r) {
        int32_t* row = plane.data() + (y + r) * stride + x;
        // Real content stays far inside the clamp; it keeps hostile streams from overflowing.
        for (int32_t c = 0; c < 4; ++c)
            row[c] = std::clamp(pred[4 * r + c] + residual[4 * r + c], -kSampleLimit, kSampleLimit);
    }
}

void LossyLayer::writeOut(uint32_t* pixels, const Region& r) const noexcept
{
    const int32_t cs = m_pw / 2;
    for (int32_t y = 0; y < r.height; ++y) {
        uint32_t* row = pixels + (r.y + y) * r.stride + r.x;
        for (int32_t x = 0; x < r.width; ++x) {
            // One chroma sample serves a 2x2 cell: pixels (2, 0) to (3, 1) all use chroma (1, 0).
            const int32_t ci = (y / 2) * cs + x / 2;
            const Rgb rgb = PictureTools::yCbCrToRgb(m_y[y * m_pw + x], m_cb[ci], m_cr[ci]);
            row[x] = (row[x] & 0xFF000000u) | rgb.red | (static_cast<uint32_t>(rgb.green) << 8) |
                     (static_cast<uint32_t>(rgb.blue) << 16);
        }
    }
}

// Converts the whole region into the source planes, then codes it block by block. recon is filled
// after the last block, when pixels has been read in full, so both may point to the same buffer.
void LossyLayer::encode(WMBitStream& out, const uint32_t* pixels, const Region& r, int32_t c, int32_t qp,
                        uint32_t* recon)
{
    prepare(r);
    const int32_t cs = m_pw / 2;
    m_srcY.assign(m_y.size(), 0);
    m_srcCb.assign(m_cb.size(), 0);
    m_srcCr.assign(m_cb.size(), 0);
    // Every pixel is converted; the later pixel of a 2x2 cell sets its chroma.
    for (int32_t y = 0; y < r.height; ++y) {
        const uint32_t* row = pixels + (r.y + y) * r.stride + r.x;
        for (int32_t x = 0; x < r.width; ++x) {
            const uint32_t p = row[x];
            const YCbCr v =
                PictureTools::rgbToYCbCr(static_cast<int32_t>(p & 0xFF), static_cast<int32_t>((p >> 8) & 0xFF),
                                         static_cast<int32_t>((p >> 16) & 0xFF), c);
            m_srcY[y * m_pw + x] = v.y;
            m_srcCb[(y / 2) * cs + x / 2] = v.cb;
            m_srcCr[(y / 2) * cs + x / 2] = v.cr;
        }
    }
    // Points into m_y, so a stored block is visible to the next prediction at once; m_y must not
    // be resized while this is in use.
    const Plane plane{m_y.data(), m_pw};
    int32_t dcPrev[2] = {0, 0};
    for (int32_t mby = 0; mby < m_ph / 16; ++mby) {
        for (int32_t mbx = 0; mbx < m_pw / 16; ++mbx) {
            for (int32_t k = 0; k < 16; ++k) {
                const int32_t bx = mbx * 16 + 4 * (k & 3), by = mby * 16 + 4 * (k >> 2);
                const int32_t s = bx / 4 + m_d * (by / 4);
                if (bx >= r.width || by >= r.height) {
                    // Blocks outside the region send nothing, but the reset still counts. With
                    // width 20 the block at (20, 0) has slot 5, which is also the slot of block
                    // (0, 4), so decode() has to make the same resets.
                    m_slots[s] = 1;
                    continue;
                }
                Block4 src;
                for (int32_t i = 0; i < 16; ++i) src[i] = m_srcY[(by + (i >> 2)) * m_pw + bx + (i & 3)];
                Block4 residual;
                const int32_t mode = PictureTools::chooseIntraMode(src, plane, bx, by, r.width, residual);
                Block4 pred{};
                if (mode >= 0) {
                    const int32_t p = predictedMode(s, bx);
                    // A 0 bit means the predicted mode. Otherwise a 1 bit and two bits follow,
                    // numbering the other four modes with p left out: for p = 1, modes 0, 2, 3, 4
                    // become 0, 1, 2, 3.
                    if (mode == p) {
                        out.putBits(0, 1);
                    } else {
                        out.putBits(1, 1);
                        out.putBits(static_cast<uint32_t>(mode < p ? mode : mode - 1), 2);
                    }
                    m_slots[s] = static_cast<int8_t>(mode);
                    pred = PictureTools::intraPredict(mode, plane, bx, by, r.width);
                }
                Block4 z = PictureTools::forwardQuantise(residual, qp);
                // write() may clamp z, so dequantisation has to come after it.
                CoeffCoder::write(out, z);
                storeBlock(m_y, m_pw, bx, by, pred, PictureTools::dequantiseInverse(z, qp));
            }
            for (int32_t comp = 0; comp < 2; ++comp) {
                std::vector<int32_t>& src = comp ? m_srcCr : m_srcCb;
                std::vector<int32_t>& dst = comp ? m_cr : m_cb;
                for (int32_t b = 0; b < 4; ++b) {
                    const int32_t cx = mbx * 8 + 4 * (b & 1), cy = mby * 8 + 4 * (b >> 1);
                    Block4 block;
                    for (int32_t i = 0; i < 16; ++i) block[i] = src[(cy + (i >> 2)) * cs + cx + (i & 3)];
                    Block4 z = PictureTools::forwardQuantise(block, qp);
                    // Chroma DC is sent as the difference from the previous block of the same
                    // component: 40 after 37 sends 3. Adding the predictor back after write()
                    // picks up any clamping of that difference, which keeps dcPrev equal to the
                    // decoder's.
                    z[0] -= dcPrev[comp];
                    CoeffCoder::write(out, z);
                    z[0] += dcPrev[comp];
                    dcPrev[comp] = z[0];
                    storeBlock(dst, cs, cx, cy, Block4{}, PictureTools::dequantiseInverse(z, qp));
                }
            }
        }
    }
    if (recon) writeOut(recon, r);
}

// Pixels are written only after the last block, so a throw on the way leaves them untouched.
void LossyLayer::decode(RMBitStream& in, uint32_t* pixels, const Region& r, int32_t qp)
{
    prepare(r);
    const int32_t cs = m_pw / 2;
    const Plane plane{m_y.data(), m_pw};
    int32_t dcPrev[2] = {0, 0};
    for (int32_t mby = 0; mby < m_ph / 16; ++mby) {
        for (int32_t mbx = 0; mbx < m_pw / 16; ++mbx) {
            for (int32_t k = 0; k < 16; ++k) {
                const int32_t bx = mbx * 16 + 4 * (k & 3), by = mby * 16 + 4 * (k >> 2);
                const int32_t s = bx / 4 + m_d * (by / 4);
                if (bx >= r.width || by >= r.height) {
                    m_slots[s] = 1;
                    continue;
                }
                Block4 pred{};
                // The block at (0, 0) has no neighbours and no mode bits; its residual is added to
                // zero and its slot stays 1.
                if (bx > 0 || by > 0) {
                    const int32_t p = predictedMode(s, bx);
                    int32_t mode = p;
                    if (in.getBits(1)) {
                        const int32_t rem = static_cast<int32_t>(in.getBits(2));
                        mode = rem < p ? rem : rem + 1;
                    }
                    const bool above = by > 0, left = bx > 0;
                    // intraPredict() treats missing neighbours as zeros instead of failing, so a
                    // mode the position cannot support has to be refused here.
                    if (mode > 4 || (mode == 0 && !above) || (mode == 1 && !left) || (mode >= 3 && !(above && left))) {
                        throw Exception("LossyLayer::decode() - intra mode without its neighbours");
                    }
                    m_slots[s] = static_cast<int8_t>(mode);
                    pred = PictureTools::intraPredict(mode, plane, bx, by, r.width);
                }
                const Block4 z = CoeffCoder::read(in);
                storeBlock(m_y, m_pw, bx, by, pred, PictureTools::dequantiseInverse(z, qp));
            }
            for (int32_t comp = 0; comp < 2; ++comp) {
                std::vector<int32_t>& dst = comp ? m_cr : m_cb;
                for (int32_t b = 0; b < 4; ++b) {
                    const int32_t cx = mbx * 8 + 4 * (b & 1), cy = mby * 8 + 4 * (b >> 1);
                    Block4 z = CoeffCoder::read(in);
                    // A DC built from hostile differences stays in range of the dequantiser.
                    z[0] = std::clamp(z[0] + dcPrev[comp], -kDcLimit, kDcLimit);
                    // The clamped sum, not the raw one, is the base for the next difference.
                    dcPrev[comp] = z[0];
                    storeBlock(dst, cs, cx, cy, Block4{}, PictureTools::dequantiseInverse(z, qp));
                }
            }
        }
    }
    writeOut(pixels, r);
}

} // namespace QVCodec

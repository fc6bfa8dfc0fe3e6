#pragma once
// QVCodec::LossyLayer: the lossy layer over one region of a tile: 16x16 macroblocks of 16 luma and
// 4 + 4 chroma 4x4 blocks with intra prediction, the mode slot table and the chroma DC context.
// Keeps its sample planes between calls; one thread at a time.
#include "QVCodec/PictureTools.h"
#include "QVCodec/RMBitStream.h"
#include "QVCodec/WMBitStream.h"

#include <cstdint>
#include <vector>

namespace QVCodec {

class LossyLayer {
public:
    // A region of a tile's pixels: origin and size inside a tile of stride pixels per row.
    struct Region {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t stride = 0;
    };

    // Codes reduced B, G, R, A pixels of depth c. With recon set, the reconstructed red, green
    // and blue go to bytes 0-2 of recon's pixels in the region (byte 3 is left alone).
    void encode(WMBitStream& out, const uint32_t* pixels, const Region& region, int32_t c, int32_t qp,
                uint32_t* recon = nullptr);
    // Decodes into bytes 0-2 (red, green, blue) of the region's pixels; throws on a bad layer.
    void decode(RMBitStream& in, uint32_t* pixels, const Region& region, int32_t qp);

private:
    void prepare(const Region& region);
    int32_t predictedMode(int32_t slot, int32_t bx) const noexcept;
    void storeBlock(std::vector<int32_t>& plane, int32_t stride, int32_t x, int32_t y, const Block4& pred,
                    const Block4& residual) noexcept;
    void writeOut(uint32_t* pixels, const Region& region) const noexcept;

    std::vector<int32_t> m_y, m_cb, m_cr;          // reconstruction
    std::vector<int32_t> m_srcY, m_srcCb, m_srcCr; // encoder's source samples
    std::vector<int8_t> m_slots;
    int32_t m_pw = 0, m_ph = 0, m_d = 0;
};

} // namespace QVCodec

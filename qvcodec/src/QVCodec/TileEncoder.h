#pragma once
// QVCodec::TileEncoder: codes one tile of reduced pixels into a payload: a palette tile, a mixed tile
// (palette with lossy macroblocks) or a lossy tile, choosing by estimated bits. Keeps its working
// buffers between tiles; one thread at a time.
#include "QVCodec/LossyLayer.h"
#include "QVCodec/WMBitStream.h"

#include <cstdint>
#include <vector>

namespace QVCodec {

class TileEncoder {
public:
    // Bytes of the scratch area for the per-macroblock lossy trials.
    static constexpr size_t kScratchBytes = 31744;

    // pixels: w x h reduced B, G, R, A pixels of depth c (0 for transparent, alpha 255 else).
    // quality -1 codes lossless only. Returns the payload size, or -1 when out overflowed. With
    // recon set, the decoder's output (red, green, blue, alpha; transparent all zero) goes there.
    int32_t encode(const uint32_t* pixels, int32_t w, int32_t h, int32_t c, int32_t quality, uint8_t* out,
                   size_t capacity, uint32_t* recon = nullptr);
    // A palette tile of raw colours only: fits in 3 * w * h + 8 bytes. Used when encode overflows.
    int32_t encodeRaw(const uint32_t* pixels, int32_t w, int32_t h, int32_t c, uint8_t* out, size_t capacity);

private:
    struct Run {
        uint32_t start;
        uint32_t length;
    };
    struct Colour {
        uint32_t key;
        uint32_t uses;
        uint32_t mbs; // macroblocks it occurs in
    };

    void buildKeys(const uint32_t* pixels, uint32_t n);
    void predict(int32_t w, int32_t h);
    void buildRuns(uint32_t n);
    void gatherStats(int32_t w, int32_t h);
    int32_t runCodeBits(uint32_t length) const noexcept;
    void writeRunLength(WMBitStream& out, uint32_t length) const noexcept;
    void writeAlpha(WMBitStream& out, int32_t w, int32_t h) const;
    void writePalette(WMBitStream& out, int32_t c, bool onePixel);
    int32_t mbOf(uint32_t pos, int32_t w) const noexcept;

    std::vector<uint32_t> m_keys, m_pred;
    std::vector<Run> m_runs; // alternating, literal first
    std::vector<Colour> m_colours;
    std::vector<int32_t> m_colourIndex; // per literal position order: index into m_colours
    std::vector<int32_t> m_mbRunBits, m_mbLiterals;
    std::vector<uint8_t> m_scratch;
    LossyLayer m_lossy;
    int32_t m_bits = 0; // B = ceil(log2 N)
    uint32_t m_literals = 0;
    uint32_t m_opaque = 0;
};

} // namespace QVCodec

#include "TKE/UI/I420Frame.h"

#include <cstring>

namespace TKE::UI {

namespace {
void copyPlane(uint8_t* to, uint32_t toStride, const uint8_t* from, int64_t stride, uint32_t w, uint32_t h)
{
    for (uint32_t row = 0; row < h && from; ++row) std::memcpy(to + size_t(row) * toStride, from + row * stride, w);
}
} // namespace

bool I420Frame::copyFrom(const qv::ViE::Frame& frame)
{
    const uint32_t w = frame.width();
    const uint32_t h = frame.height();
    if (w == 0 || h == 0 || !frame.data(0)) return false;
    const int64_t cw = (int64_t(w) + 1) / 2;
    if (frame.stride(0) < int64_t(w) || frame.stride(1) < cw || frame.stride(2) < cw) return false;
    if (w != m_geometry.width || h != m_geometry.height) {
        m_geometry = I420Geometry::of(w, h);
        if (m_block.size() < m_geometry.total() && !m_block.reset(m_geometry.total())) {
            m_geometry = {};
            return true; // no room: the picture is gone
        }
    }
    uint8_t* y = m_block.data();
    uint8_t* u = y + m_geometry.bytesY;
    uint8_t* v = u + m_geometry.bytesUV;
    // Null chroma planes leave their rows as they were.
    copyPlane(y, m_geometry.strideY, frame.data(0), frame.stride(0), w, h);
    copyPlane(u, m_geometry.strideUV, frame.data(1), frame.stride(1), uint32_t(cw), m_geometry.chromaHeight);
    copyPlane(v, m_geometry.strideUV, frame.data(2), frame.stride(2), uint32_t(cw), m_geometry.chromaHeight);
    return true;
}

bool I420Frame::reset(bool freeMemory)
{
    const bool had = m_geometry.width != 0 && m_geometry.height != 0;
    m_geometry = {};
    if (freeMemory) m_block.reset(0);
    return had;
}

void I420Frame::release()
{
    reset(true);
}

} // namespace TKE::UI

#include "QVCodec/ScreenDecoderImpl.h"

#include "Log/Log.h"
#include "QVCAppDbgPlugin.h"
#include "QVCodec/CodecSettings.h"
#include "QVCodec/Params.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QVCodec {

namespace {

constexpr int32_t kMaxThreads = 4;
// Fewer payloads than this are decoded on the caller alone: waking the pool costs more.
constexpr size_t kPoolMinPayloads = 8;

} // namespace

ScreenDecoderImpl::ScreenDecoderImpl()
{
    static_cast<void>(QVCAppDbgPlugin::registered());
    setThreads(WorkerPool::threadsUpTo(kMaxThreads));
}

void ScreenDecoderImpl::setThreads(int32_t threads)
{
    threads = std::clamp(threads, 1, kMaxThreads);
    if (m_pool && m_pool->threads() == threads) return;
    m_pool = std::make_unique<WorkerPool>(threads);
    m_workerTiles.resize(static_cast<size_t>(threads));
}

ScreenDecoderImpl::~ScreenDecoderImpl()
{
    if (m_ownImage) std::free(m_image);
}

void ScreenDecoderImpl::setBackgroundColors(uint32_t first, uint32_t second)
{
    m_backgroundColors[0] = first;
    m_backgroundColors[1] = second;
}

bool ScreenDecoderImpl::setParams(const std::vector<uint8_t>& bytes)
{
    return setParams(bytes.data(), bytes.size(), true);
}

bool ScreenDecoderImpl::setParams(const uint8_t* data, size_t size, bool ownImage)
{
    Params p;
    p.quality = m_quality;
    p.colorBits = m_colorBits;
    if (!p.read(data, size)) return false;
    const int64_t cols = (p.width + p.blockSize - 1) / p.blockSize, rows = (p.height + p.blockSize - 1) / p.blockSize;
    // Tiles of more than 80 pixels or 65535 tiles, and depths outside 5-8, are never sent.
    if (p.blockSize > 80 || cols * rows > 65535 || p.width > kMaxSide || p.height > kMaxSide ||
        int64_t{p.width} * p.height > kMaxPixels || p.colorBits < 5 ||
        p.colorBits > 8) {
        LOG_WRN("ScreenDecoderImpl::setParams() - refuse %dx%d, tile %d, depth %d", p.width, p.height, p.blockSize,
                p.colorBits);
        return false;
    }
    const bool sameSize = p.width == m_width && p.height == m_height;
    if (ownImage) {
        if (!m_ownImage || !sameSize) {
            if (m_ownImage) std::free(m_image);
            m_image = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(p.width) * p.height, 4));
            if (!m_image) throw MemoryException(static_cast<size_t>(p.width) * p.height * 4);
            m_ownImage = true;
            m_stride = p.width * 4;
        }
    } else {
        if (m_ownImage) std::free(m_image);
        m_image = nullptr;
        m_ownImage = false;
        m_stride = 0;
    }
    m_width = p.width;
    m_height = p.height;
    m_blockSize = p.blockSize;
    m_quality = p.quality;
    m_colorBits = p.colorBits;
    m_cols = static_cast<int32_t>(cols);
    m_rows = static_cast<int32_t>(rows);
    m_blockFrames.assign(static_cast<size_t>(cols * rows), -1);
    m_blockStates.assign(static_cast<size_t>(cols * rows), 2);
    m_tileBoxes.assign(static_cast<size_t>(cols * rows), Rect{});
    m_currentFrame = -1;
    m_pending = -1;
    m_changedRect = {0, 0, m_width, m_height};
    return true;
}

void ScreenDecoderImpl::rescanBoxes() noexcept
{
    for (uint8_t& state : m_blockStates)
        if (state == 3) state = 2;
}

void ScreenDecoderImpl::setFrameBuffer(uint8_t* pixels, int32_t stride)
{
    rescanBoxes();
    if (m_ownImage) std::free(m_image);
    m_ownImage = false;
    m_image = pixels;
    m_stride = stride;
}

Rect ScreenDecoderImpl::tileArea(int32_t t) const noexcept
{
    const int32_t x = (t % m_cols) * m_blockSize, y = (t / m_cols) * m_blockSize;
    return {x, y, std::min(m_blockSize, m_width - x), std::min(m_blockSize, m_height - y)};
}

void ScreenDecoderImpl::composePending() noexcept
{
    if (m_pending < 0) return;
    const Rect r = tileArea(m_pending);
    uint8_t state = 2;
    if (m_image) {
        // The tile's opaque box, taken while composing, spares getFrame a scan of it.
        int32_t x0 = r.width, y0 = r.height, x1 = -1, y1 = -1, opaqueCount = 0;
        for (int32_t y = 0; y < r.height; ++y) {
            uint8_t* row = m_image + static_cast<size_t>(r.y + y) * m_stride + 4 * static_cast<size_t>(r.x);
            const uint32_t* src = m_pendingPixels + static_cast<size_t>(y) * r.width;
            int32_t rowFirst = -1, rowLast = -1;
            int32_t x = 0;
#if defined(__SSE2__)
            // Four pixels at a time: a transparent one is written as 0, the opaque ones counted by mask.
            for (; x + 4 <= r.width; x += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
                const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128());
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), _mm_andnot_si128(clear, v));
                const unsigned opaque = ~unsigned(_mm_movemask_ps(_mm_castsi128_ps(clear))) & 0xFu;
                if (!opaque) continue;
                if (rowFirst < 0) rowFirst = x + __builtin_ctz(opaque);
                rowLast = x + 31 - __builtin_clz(opaque);
                opaqueCount += (0x4332322132212110ull >> (4 * opaque)) & 0xF; // bits set in a nibble
            }
#endif
            for (; x < r.width; ++x) {
                const bool opaque = (src[x] >> 24) != 0;
                const uint32_t p = opaque ? src[x] : 0;
                std::memcpy(row + 4 * x, &p, 4);
                if (!opaque) continue;
                if (rowFirst < 0) rowFirst = x;
                rowLast = x;
                ++opaqueCount;
            }
            if (rowFirst < 0) continue;
            x0 = std::min(x0, rowFirst);
            x1 = std::max(x1, rowLast);
            y0 = std::min(y0, y);
            y1 = y;
        }
        if (opaqueCount == 0) {
            state = 0;
        } else if (opaqueCount == r.width * r.height) {
            state = 1;
        } else {
            state = 3;
            m_tileBoxes[m_pending] = {r.x + x0, r.y + y0, x1 - x0 + 1, y1 - y0 + 1};
        }
    }
    m_changedRect = Rect::unite(m_changedRect, r);
    m_blockStates[m_pending] = state;
    m_pending = -1;
}

bool ScreenDecoderImpl::decodeBlock(uint32_t id, const std::vector<uint8_t>& bytes, Rect* rect, Rect* tileRect)
{
    return decodeBlock(id, bytes.data(), bytes.size(), rect, tileRect);
}

bool ScreenDecoderImpl::decodeBlock(uint32_t id, const uint8_t* data, size_t size, Rect* rect, Rect* tileRect)
{
    return place(id, data, size, rect, tileRect, nullptr);
}

void ScreenDecoderImpl::decodeBlocks(const std::vector<Payload>& payloads)
{
    if (payloads.size() < kPoolMinPayloads || m_pool->threads() == 1) {
        for (const Payload& p : payloads) place(p.id, p.data, p.size, nullptr, nullptr, nullptr);
        return;
    }
    // A tile's decoding depends on its payload and area only: all at once first, then in order.
    if (m_decoded.size() < payloads.size()) m_decoded.resize(payloads.size());
    const int32_t tiles = m_cols * m_rows;
    m_pool->run(static_cast<int32_t>(payloads.size()), [&](int32_t k, int32_t worker) {
        const Payload& p = payloads[static_cast<size_t>(k)];
        Decoded& d = m_decoded[static_cast<size_t>(k)];
        const int32_t t = static_cast<int32_t>(p.id & 0xFFFF);
        d.ok = false;
        if (p.size == 0 || t >= tiles) return;
        const Rect area = tileArea(t);
        d.pixels.resize(static_cast<size_t>(area.width) * area.height);
        d.ok = m_workerTiles[static_cast<size_t>(worker)].decode(p.data, p.size, area.width, area.height, m_colorBits,
                                                                 m_quality, d.pixels.data());
    });
    for (size_t k = 0; k < payloads.size(); ++k)
        place(payloads[k].id, payloads[k].data, payloads[k].size, nullptr, nullptr, &m_decoded[k]);
    // The pending tile outlives this call: keep its pixels where the next batch does not write.
    if (m_pending >= 0 && m_pendingPixels != m_tileBuffer.data()) {
        const Rect area = tileArea(m_pending);
        m_tileBuffer.assign(m_pendingPixels, m_pendingPixels + static_cast<size_t>(area.width) * area.height);
        m_pendingPixels = m_tileBuffer.data();
    }
}

bool ScreenDecoderImpl::place(uint32_t id, const uint8_t* data, size_t size, Rect* rect, Rect* tileRect,
                              Decoded* decoded)
{
    const int32_t pending = m_pending;
    composePending();
    if (size == 0) {
        const Rect pendingArea = pending >= 0 ? tileArea(pending) : Rect{};
        const Rect out = Rect::unite(m_changedRect, pendingArea);
        m_changedRect = {};
        if (rect) *rect = out;
        if (tileRect) *tileRect = pendingArea;
        return !out.empty();
    }
    const int32_t t = static_cast<int32_t>(id & 0xFFFF), f = static_cast<int32_t>(id >> 16);
    if (t >= m_cols * m_rows) return false;
    if (m_blockFrames[t] >= 0 && ((f - m_blockFrames[t]) & 0xFFFF) > 32768) return false;
    m_blockFrames[t] = f;
    const Rect area = tileArea(t);
    if (tileRect) *tileRect = area;
    bool ok;
    if (decoded) {
        ok = decoded->ok;
        m_pendingPixels = decoded->pixels.data();
    } else {
        m_tileBuffer.resize(static_cast<size_t>(area.width) * area.height);
        ok = m_tiles.decode(data, size, area.width, area.height, m_colorBits, m_quality, m_tileBuffer.data());
        m_pendingPixels = m_tileBuffer.data();
    }
    if (!ok) {
        LOG_PNC("Qorvane: fail decode block %i, size: %u", static_cast<int32_t>(id), static_cast<uint32_t>(size));
        return false;
    }
    m_pending = t;
    const int32_t delta = (f - m_currentFrame) & 0xFFFF;
    if (m_currentFrame >= 0 && (delta == 0 || delta >= 32768)) {
        composePending();
        if (rect) *rect = m_changedRect;
        return false;
    }
    m_currentFrame = f;
    if (rect) *rect = m_changedRect;
    m_changedRect = area;
    return true;
}

int32_t ScreenDecoderImpl::getFrame(uint8_t** pixels, int32_t* stride, int32_t* width, int32_t* height,
                                 std::vector<Rect>* rects)
{
    // NOTE: the tile that opened the last frame is still pending; compose it so the frame is whole.
    if (m_pending >= 0) {
        const Rect changed = m_changedRect;
        composePending();
        m_changedRect = Rect::unite(changed, m_changedRect);
    }
    if (pixels) *pixels = m_image;
    if (stride) *stride = m_stride;
    if (width) *width = m_width;
    if (height) *height = m_height;
    Rect box;
    if (m_image) {
        for (int32_t t = 0; t < m_cols * m_rows; ++t) {
            const Rect r = tileArea(t);
            if (m_blockStates[t] == 1) {
                box = Rect::unite(box, r);
                continue;
            }
            if (m_blockStates[t] == 3) {
                box = Rect::unite(box, m_tileBoxes[t]);
                continue;
            }
            if (m_blockStates[t] == 0) continue;
            int32_t x0 = r.width, y0 = r.height, x1 = -1, y1 = -1, opaqueCount = 0;
            for (int32_t y = 0; y < r.height; ++y) {
                const uint8_t* row = m_image + static_cast<size_t>(r.y + y) * m_stride + 4 * static_cast<size_t>(r.x);
                for (int32_t x = 0; x < r.width; ++x) {
                    if (row[4 * x + 3] == 0) continue;
                    ++opaqueCount;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
            if (opaqueCount == 0) {
                m_blockStates[t] = 0;
            } else if (opaqueCount == r.width * r.height) {
                m_blockStates[t] = 1;
                box = Rect::unite(box, r);
            } else {
                box = Rect::unite(box, {r.x + x0, r.y + y0, x1 - x0 + 1, y1 - y0 + 1});
            }
        }
    }
    if (rects) *rects = {box};
    bool expected = true;
    if (m_image && CodecSettings::clearScreenPending.compare_exchange_strong(expected, false)) {
        const uint32_t colour = CodecSettings::clearScreenColor.load(std::memory_order_relaxed);
        rescanBoxes();
        // The whole buffer, row padding of a caller's frame buffer included.
        const size_t bytes = static_cast<size_t>(m_stride) * static_cast<size_t>(m_height);
        for (size_t i = 0; i + 4 <= bytes; i += 4) std::memcpy(m_image + i, &colour, 4);
        if (const size_t tail = bytes % 4) std::memcpy(m_image + bytes - tail, &colour, tail);
    }
    return box.height;
}

} // namespace QVCodec

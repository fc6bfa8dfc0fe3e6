#include "QVCodec/ScreenEncoderImpl.h"

#include "Log/Log.h"
#include "QVCAppDbgPlugin.h"
#include "QVCodec/CodecSettings.h"
#include "QVCodec/Params.h"
#include "QVCodec/PictureTools.h"
#include "QVCodec/TileDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace QVCodec {

namespace {

constexpr int32_t kMaxTiles = 65535;
constexpr int32_t kMaxThreads = 4;
// Fewer candidate tiles than this are coded on the caller alone: waking the pool costs more.
constexpr int32_t kPoolMinTiles = 8;

inline bool opaque(uint32_t p) noexcept
{
    return (p >> 24) != 0;
}

// Modes 2-4: a distance of at least limit in some channel of two opaque pixels.
inline bool farApart(uint32_t n, uint32_t s, int32_t limit) noexcept
{
    for (int32_t shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int32_t>((n >> shift) & 0xFF) - static_cast<int32_t>((s >> shift) & 0xFF)) >= limit) {
            return true;
        }
    }
    return false;
}

inline bool differs(uint32_t n, uint32_t s, int32_t mode) noexcept
{
    if (mode == 1) return ((n ^ s) & 0xFFFFFF) != 0 || (((n >> 24) == 0) != ((s >> 24) == 0));
    const bool on = opaque(n), os = opaque(s);
    if (on != os) return true;
    if (!on) return false;
    switch (mode) {
    case 2: return farApart(n, s, 32);
    case 3: return farApart(n, s, 16);
    case 4: return farApart(n, s, 8);
    default: return ((n ^ s) & 0x00F8F8F8u) != 0;
    }
}

} // namespace

uint32_t ScreenEncoderImpl::steadyMs() noexcept
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ScreenEncoderImpl::ScreenEncoderImpl()
{
    static_cast<void>(QVCAppDbgPlugin::registered());
    m_queue.reset({&m_blockSizes, &m_blockStore, m_slotSize}, 0);
    setThreads(WorkerPool::threadsUpTo(kMaxThreads));
}

void ScreenEncoderImpl::setThreads(int32_t threads)
{
    threads = std::clamp(threads, 1, kMaxThreads);
    if (m_pool && m_pool->threads() == threads) return;
    m_pool = std::make_unique<WorkerPool>(threads);
    m_scratch.resize(static_cast<size_t>(threads));
}

ScreenEncoderImpl::~ScreenEncoderImpl() = default;

void ScreenEncoderImpl::setOnDemand()
{
    m_onDemand = true;
    m_blockStore.clear();
    m_blockStore.shrink_to_fit();
    m_queue.reset({&m_blockSizes, &m_blockStore, m_slotSize}, 0);
}

void ScreenEncoderImpl::resizeStore()
{
    const int32_t count = m_cols * m_rows;
    m_blockSizes.assign(count, 0);
    if (!m_onDemand) {
        m_blockStore.assign(static_cast<size_t>(count) * m_slotSize, 0);
        m_queue.reset({&m_blockSizes, &m_blockStore, m_slotSize}, count);
    }
    m_lastRect = {0, 0, m_width, m_height};
}

bool ScreenEncoderImpl::setSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height) return true;
    if (width < 0 || height < 0) return false;
    const int64_t cols = (width + m_blockSize - 1) / m_blockSize, rows = (height + m_blockSize - 1) / m_blockSize;
    if (cols * rows > kMaxTiles) {
        LOG_WRN("ScreenEncoderImpl::setSize(%d, %d) - more than %d tiles", width, height, kMaxTiles);
        return false;
    }
    m_width = width;
    m_height = height;
    m_cols = static_cast<int32_t>(cols);
    m_rows = static_cast<int32_t>(rows);
    m_frame.assign(static_cast<size_t>(width) * height * 4, 0);
    resizeStore();
    return true;
}

bool ScreenEncoderImpl::setBlockSize(int32_t size)
{
    if (size == m_blockSize) return true;
    if (size < 1 || size > 80) return false;
    const int64_t cols = (m_width + size - 1) / size, rows = (m_height + size - 1) / size;
    if (cols * rows > kMaxTiles) return false;
    m_blockSize = size;
    m_slotSize = 16 * static_cast<size_t>(size) * size;
    m_cols = static_cast<int32_t>(cols);
    m_rows = static_cast<int32_t>(rows);
    resizeStore();
    return true;
}

void ScreenEncoderImpl::setColorBits(int32_t bits)
{
    m_colorBits = bits;
    if (!m_onDemand) m_queue.reset({&m_blockSizes, &m_blockStore, m_slotSize}, m_cols * m_rows);
    m_lastRect = {0, 0, m_width, m_height};
}

void ScreenEncoderImpl::setQuality(bool lossy, int32_t quality)
{
    if (!lossy)
        m_quality = -1;
    else if (quality == 0)
        m_quality = 3;
    else
        m_quality = std::clamp(quality, 1, 10);
}

void ScreenEncoderImpl::getParams(std::vector<uint8_t>& bytes) const
{
    bytes = Params{m_width, m_height, m_blockSize, m_quality, m_colorBits}.write();
}

Rect ScreenEncoderImpl::tileRect(int32_t index) const noexcept
{
    const int32_t x = (index % m_cols) * m_blockSize, y = (index / m_cols) * m_blockSize;
    return {x, y, std::min(m_blockSize, m_width - x), std::min(m_blockSize, m_height - y)};
}

bool ScreenEncoderImpl::isBlockChanged(const uint8_t* pixels, int32_t stride, int32_t index) const noexcept
{
    int32_t mode = CodecSettings::blockCompareMode.load(std::memory_order_relaxed);
    if (mode == 6) {
        switch (m_compareType) {
        case 1: mode = 2; break;
        case 2: mode = 3; break;
        case 3: mode = 4; break;
        default: mode = 5; break;
        }
    } else if (mode < 1 || mode > 4) {
        mode = 5;
    }
    const Rect r = tileRect(index);
    // An opaque input is compared as stored: with its alpha set.
    const uint32_t alpha = m_opaqueInput && pixels != m_frame.data() ? 0xFF000000u : 0;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        const uint8_t* a = pixels + static_cast<size_t>(y) * stride + 4 * r.x;
        const uint8_t* b = m_frame.data() + (static_cast<size_t>(y) * m_width + r.x) * 4;
        if (mode == 1 && !alpha && std::memcmp(a, b, 4 * static_cast<size_t>(r.width)) == 0) continue;
        for (int32_t x = 0; x < r.width; ++x) {
            uint32_t n, s;
            std::memcpy(&n, a + 4 * x, 4);
            std::memcpy(&s, b + 4 * x, 4);
            n |= alpha;
            if (n != s && differs(n, s, mode)) return true;
        }
    }
    return false;
}

void ScreenEncoderImpl::copyTile(const uint8_t* pixels, int32_t stride, int32_t index) noexcept
{
    if (pixels == m_frame.data()) return;
    const Rect r = tileRect(index);
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        uint8_t* to = m_frame.data() + (static_cast<size_t>(y) * m_width + r.x) * 4;
        const uint8_t* from = pixels + static_cast<size_t>(y) * stride + 4 * r.x;
        if (!m_opaqueInput) {
            std::memcpy(to, from, 4 * static_cast<size_t>(r.width));
            continue;
        }
        // The stored image is opaque where the input says so: the tile coder reads alpha.
        for (int32_t x = 0; x < r.width; ++x) {
            uint32_t p;
            std::memcpy(&p, from + 4 * x, 4);
            p |= 0xFF000000u;
            std::memcpy(to + 4 * x, &p, 4);
        }
    }
}

int32_t ScreenEncoderImpl::countChangedBlocks(const uint8_t* pixels, int32_t stride, Rect* rect)
{
    int32_t changed = 0;
    Rect box;
    for (int32_t i = 0; i < m_cols * m_rows; ++i) {
        if (!isBlockChanged(pixels, stride, i)) continue;
        ++changed;
        const int32_t x = (i % m_cols) * m_blockSize, y = (i / m_cols) * m_blockSize;
        box = Rect::unite(box, {x, y, m_blockSize, m_blockSize});
    }
    if (rect) {
        if (!box.empty()) {
            box.width = std::min(box.width, m_width - box.x);
            box.height = std::min(box.height, m_height - box.y);
        }
        *rect = box;
    }
    return changed;
}

void ScreenEncoderImpl::updateBalance()
{
    const uint32_t now = clock();
    if (m_lastEncodeMs == 0) {
        m_bwBalance = -3000;
        m_compareType = 4;
        m_lastFullCheckMs = m_lastMediumCheckMs = now;
    } else {
        const uint32_t dt = now - m_lastEncodeMs;
        const uint32_t drain = m_bwBalance > 30000 ? dt * 3000u : dt * 655u;
        m_bwBalance = static_cast<int32_t>(static_cast<uint32_t>(m_bwBalance) - drain / 40);
        if (m_bwBalance > 655) {
            m_compareType = 2;
            m_bwBalance = std::min(m_bwBalance, 150000);
        } else if (m_bwBalance > -18000) {
            m_compareType = 3;
        } else {
            m_compareType = 4;
            m_bwBalance = std::max(m_bwBalance, -60000);
        }
        if (now > m_lastFullCheckMs + 10000) {
            m_compareType = 4;
            m_lastFullCheckMs = m_lastMediumCheckMs = now;
        } else if (now > m_lastMediumCheckMs + 5000) {
            m_compareType = 3;
            m_lastMediumCheckMs = now;
        }
    }
    m_lastEncodeMs = now;
    CodecSettings::lastBwBalance.store(m_bwBalance, std::memory_order_relaxed);
    CodecSettings::lastCompareType.store(m_compareType, std::memory_order_relaxed);
}

int32_t ScreenEncoderImpl::codeTile(int32_t index, std::vector<uint8_t>* bytes, uint32_t* recon, Scratch& scratch)
{
    const Rect r = tileRect(index);
    const size_t area = (m_quality < 0 ? 2 : 4) * m_slotSize;
    std::vector<uint8_t>& work = scratch.work;
    std::vector<uint32_t>& reduced = scratch.reduced;
    if (work.size() < area) work.resize(area);
    reduced.resize(static_cast<size_t>(r.width) * r.height);
    for (int32_t y = 0; y < r.height; ++y) {
        const uint8_t* row = m_frame.data() + (static_cast<size_t>(r.y + y) * m_width + r.x) * 4;
        for (int32_t x = 0; x < r.width; ++x) {
            uint32_t p;
            std::memcpy(&p, row + 4 * x, 4);
            reduced[static_cast<size_t>(y) * r.width + x] = PictureTools::reduceDepth(p, m_colorBits);
        }
    }
    int32_t size =
        scratch.tiles.encode(reduced.data(), r.width, r.height, m_colorBits, m_quality, work.data(), area, recon);
    if (size < 0 || static_cast<size_t>(size) > m_slotSize) {
        // NOTE: a payload larger than its slot would be cut; the raw palette form always fits.
        LOG_WRN("ScreenEncoderImpl::codeTile(%d) - payload of %d bytes does not fit its slot of %zu, coded raw", index,
                size, m_slotSize);
        size = scratch.tiles.encodeRaw(reduced.data(), r.width, r.height, m_colorBits, work.data(), m_slotSize);
        if (recon) {
            for (size_t i = 0; i < reduced.size(); ++i) {
                const uint32_t k = reduced[i];
                recon[i] = keyToPixel(k == 0 ? 0 : ((k & 0xFFFFFF) ? k & 0xFFFFFF : 1), m_colorBits);
            }
        }
        if (size < 0) return -1;
    }
    if (bytes) bytes->assign(work.begin(), work.begin() + size);
    if (!m_onDemand) {
        m_blockSizes[index] = size;
        std::memcpy(m_blockStore.data() + static_cast<size_t>(index) * m_slotSize, work.data(), size);
    }
    return size;
}

void ScreenEncoderImpl::encodeFrame(const uint8_t* pixels, int32_t stride, const Rect& rect)
{
    updateBalance();
    const Rect current = rect.empty() ? Rect{0, 0, m_width, m_height} : rect;
    const Rect search = !current.empty() && !m_lastRect.empty() ? Rect::unite(current, m_lastRect) : current;
    bool counted = false;
    if (!m_firstFrame && pixels != m_frame.data()) {
        ++m_frameCounter;
        counted = true;
    }
    m_candidates.clear();
    if (!search.empty() && m_cols > 0) {
        const int32_t c0 = search.x / m_blockSize,
                      c1 = std::min(m_cols - 1, (search.x + search.width - 1) / m_blockSize);
        const int32_t r0 = search.y / m_blockSize,
                      r1 = std::min(m_rows - 1, (search.y + search.height - 1) / m_blockSize);
        for (int32_t row = r0; row <= r1; ++row)
            for (int32_t col = c0; col <= c1; ++col) m_candidates.push_back(row * m_cols + col);
    }
    // Per candidate: -2 unchanged, -1 changed but fits nowhere, else its payload size.
    m_results.assign(m_candidates.size(), -2);
    const bool first = m_firstFrame;
    const WorkerPool::Job job = [&](int32_t k, int32_t worker) {
        const int32_t i = m_candidates[static_cast<size_t>(k)];
        if (!first && !isBlockChanged(pixels, stride, i)) return;
        copyTile(pixels, stride, i);
        m_results[static_cast<size_t>(k)] = codeTile(i, nullptr, nullptr, m_scratch[static_cast<size_t>(worker)]);
    };
    const auto count = static_cast<int32_t>(m_candidates.size());
    if (count < kPoolMinTiles) {
        for (int32_t k = 0; k < count; ++k) job(k, 0);
    } else {
        m_pool->run(count, job);
    }
    std::vector<int32_t> coded;
    coded.reserve(m_candidates.size());
    for (size_t k = 0; k < m_candidates.size(); ++k) {
        if (m_results[k] < 0) continue;
        coded.push_back(m_candidates[k]);
        if (!m_onDemand) m_bwBalance += m_results[k] + 24;
    }
    m_lastRect = current;
    if (coded.empty()) {
        if (counted) --m_frameCounter;
    } else if (!m_onDemand) {
        m_queue.push(coded, m_frameCounter);
    }
    m_firstFrame = false;
}

void ScreenEncoderImpl::invalidateOneBlock()
{
    if (!m_queue.empty() || m_onDemand || m_cols * m_rows == 0) return;
    LOG_DBG("ScreenEncoderImpl::invalidateOneBlock() - put first block in queue");
    m_queue.push(0, m_frameCounter);
}

bool ScreenEncoderImpl::nextBlock(uint32_t* id, std::vector<uint8_t>& bytes)
{
    return m_queue.pop(id, bytes);
}

void ScreenEncoderImpl::invalidateAll()
{
    if (m_onDemand) return;
    m_queue.clear();
    m_queue.pushAll(m_frameCounter);
}

bool ScreenEncoderImpl::nextChangedBlock(Cursor& cursor)
{
    const int32_t end = std::min(cursor.end, m_cols * m_rows);
    for (++cursor.position; cursor.position < end; ++cursor.position) {
        if (isBlockChanged(cursor.pixels, cursor.stride, cursor.position)) {
            copyTile(cursor.pixels, cursor.stride, cursor.position);
            return true;
        }
    }
    cursor.position = std::max(cursor.position, end);
    return false;
}

int32_t ScreenEncoderImpl::encodeBlock(int32_t index, std::vector<uint8_t>& bytes)
{
    if (index < 0 || index >= m_cols * m_rows) return -1;
    const int32_t size = codeTile(index, m_onDemand ? &bytes : nullptr, nullptr, m_scratch[0]);
    if (size >= 0 && !m_onDemand) m_bwBalance += size + 24;
    return size;
}

std::vector<uint32_t> ScreenEncoderImpl::reconstruction(int32_t index)
{
    if (index < 0 || index >= m_cols * m_rows) return {};
    const Rect r = tileRect(index);
    std::vector<uint32_t> out(static_cast<size_t>(r.width) * r.height, 0);
    const bool onDemand = m_onDemand;
    const int32_t balance = m_bwBalance;
    m_onDemand = true; // recode without touching the store
    std::vector<uint8_t> bytes;
    codeTile(index, &bytes, out.data(), m_scratch[0]);
    m_onDemand = onDemand;
    m_bwBalance = balance;
    return out;
}

} // namespace QVCodec

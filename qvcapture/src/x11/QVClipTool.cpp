/*
 * Decides how each part of a captured frame may appear and rewrites the pixels to match.
 * buildRegions sorts the visible parts of the windows into the shared and hidden regions inherited
 * from QVRegion; applyFrom then combines those regions with the source pixels to write the frame
 * and its clip rectangle. The regions must be built before they are applied, and they stay in
 * place for later applies with other rectangles. With an unclipped source, a partial update gives
 * the same pixels as a full one.
 */
#include "QVClipTool.h"

#include "SharedItemsListWin.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QVCapture {

void QVClipTool::build(const SharedItemsListWin& list, const std::set<unsigned long>& excluded, CaptureFrame& frame)
{
    buildRegions(list, excluded);
    apply(frame);
}

bool QVClipTool::buildRegions(const SharedItemsListWin& list, const std::set<unsigned long>& excluded)
{
    return buildRegions(list.windowsInZOrder(), excluded);
}

bool QVClipTool::buildRegions(const std::vector<ZOrderWindow>& windows,
                              const std::set<unsigned long>& excluded)
{
    // The old flags and rectangles are copied before reset empties them, because the return value
    // compares the new regions with them.
    const bool hadShared = m_hasShared, hadHidden = m_hasHidden;
    std::vector<Rect> shared = m_shared.rects(), hidden = m_hidden.rects();
    reset();
    bool hiddenSeen = false;
    for (const auto& v : windows) {
        // This call also loads the window's part into the scratch region that addScratch consumes
        // below, so nothing may touch the scratch region in between.
        if (windowArea(v.rect) != kInside) continue;
        if (!v.shared) {
            // Exclusion is tested for unshared windows only; a shared window counts even when it
            // is listed.
            if (excluded.count(v.window)) continue;
            hiddenSeen = true;
        }
        addScratch(v.shared);
    }
    // With no unshared window on the monitor, whatever the shared windows leave free, such as bare
    // desktop, becomes hidden.
    if (!hiddenSeen) hideRest();
    clipHiddenToSharedBox();
    return hadShared != m_hasShared || hadHidden != m_hasHidden || shared != m_shared.rects() ||
           hidden != m_hidden.rects();
}

namespace {

Rect clampTo(const Rect& r, const CaptureFrame& f)
{
    return intersect(r, Rect{0, 0, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height)});
}

void clear(CaptureFrame& f, const Rect& r)
{
    const Rect c = clampTo(r, f);
    for (int32_t y = c.top; y < c.bottom; ++y)
        std::memset(f.pixels + size_t(y) * f.stride + size_t(c.left) * 4, 0, size_t(c.right - c.left) * 4);
}

void copyOpaque(const uint8_t* src, uint32_t srcStride, CaptureFrame& f, const Rect& r)
{
    // Bounds in locals: the pixel stores may alias r.
    const int32_t left = r.left, top = r.top, bottom = r.bottom, width = r.right - r.left;
    uint8_t* const pixels = f.pixels;
    const uint32_t stride = f.stride;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* in = src + size_t(y) * srcStride + size_t(left) * 4;
        uint8_t* out = pixels + size_t(y) * stride + size_t(left) * 4;
        int32_t x = 0;
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        // Four pixels per step with unaligned access; the loop below takes the rest. For width 10
        // this covers pixels 0 to 7 and leaves 8 and 9.
        for (; x + 4 <= width; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_or_si128(p, alpha));
        }
#endif
        for (; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, in + x * 4, 4);
            p |= 0xFF000000u;
            std::memcpy(out + x * 4, &p, 4);
        }
    }
}

// Uses memcpy, so source and frame must be different buffers; applyFrom skips the call when they
// are the same.
void copyRaw(const uint8_t* src, uint32_t srcStride, CaptureFrame& f, const Rect& r)
{
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::memcpy(f.pixels + size_t(y) * f.stride + size_t(r.left) * 4, src + size_t(y) * srcStride + size_t(r.left) * 4,
                    size_t(r.right - r.left) * 4);
}

// The 16 x 16 blocks of hidden (laid from its own top left) that touch area, each in its average colour of src.
void obscureFrom(const uint8_t* src, uint32_t srcStride, CaptureFrame& f, const Rect& hidden, const Rect& area)
{
    const Rect touched = intersect(hidden, area);
    if (touched.empty()) return;
    constexpr int32_t k = QVClipTool::kBlock;
    // Rounds down to a block edge counted from hidden's own corner, not from area's. With
    // hidden.top 10 and touched.top 50, 40 / 16 * 16 is 32, so the first band starts at 42. A grid
    // anchored to area would shift the mosaic with each partial update.
    const int32_t firstBand = hidden.top + (touched.top - hidden.top) / k * k;
    const int32_t firstColumn = hidden.left + (touched.left - hidden.left) / k * k;
    for (int32_t band = firstBand; band < touched.bottom; band += k) {
        const int32_t bandEnd = std::min(band + k, hidden.bottom);
        for (int32_t bx = firstColumn; bx < touched.right; bx += k) {
            const int32_t bxEnd = std::min(bx + k, hidden.right);
            uint64_t b = 0, g = 0, red = 0;
            for (int32_t y = band; y < bandEnd; ++y) {
                const uint8_t* row = src + size_t(y) * srcStride;
                for (int32_t x = bx; x < bxEnd; ++x) {
                    b += row[x * 4];
                    g += row[x * 4 + 1];
                    red += row[x * 4 + 2];
                }
            }
            // Never zero, since band and bx start inside hidden; blocks at its right and bottom
            // edges are just smaller.
            const uint64_t n = uint64_t(bandEnd - band) * (bxEnd - bx);
            const uint8_t px[4] = {uint8_t(b / n), uint8_t(g / n), uint8_t(red / n), 255};
            for (int32_t y = band; y < bandEnd; ++y) {
                uint8_t* row = f.pixels + size_t(y) * f.stride;
                for (int32_t x = bx; x < bxEnd; ++x) std::memcpy(row + x * 4, px, 4);
            }
        }
    }
}

} // namespace

void QVClipTool::applyFrom(const uint8_t* src, uint32_t srcStride, CaptureFrame& f, const Rect& rect) const
{
    if (!f.isSound() || !src) return;
    const Rect all{0, 0, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height)};
    const Rect area = intersect(rect, all);
    if (!m_hasShared) {
        if (!area.empty()) clear(f, area);
        f.clipLeft = f.clipTop = f.clipRight = f.clipBottom = 0;
        return;
    }
    if (!m_hasHidden) {
        if (!area.empty()) copyOpaque(src, srcStride, f, area);
        f.clipLeft = 0;
        f.clipTop = 0;
        f.clipRight = all.right;
        f.clipBottom = all.bottom;
        return;
    }
    // The clip rectangle follows from the regions, not from rect, so it is set even when there is
    // nothing to redraw.
    const Rect box = clampTo(m_shared.boundingBox(), f);
    f.clipLeft = box.left;
    f.clipTop = box.top;
    f.clipRight = box.right;
    f.clipBottom = box.bottom;
    if (area.empty()) return;
    // Each pixel depends on src alone: raw where no region claims it, then the regions' own forms.
    if (src != f.pixels) copyRaw(src, srcStride, f, area);
    // Hidden lies within the box already (clipHiddenToSharedBox), each block laid from its banded rectangle's top left.
    for (const Rect& r : m_hidden.rects()) obscureFrom(src, srcStride, f, intersect(r, box), area);
    // Only the part of area beyond the box is cleared: a 100 x 100 area around a 40 x 40 box
    // leaves 8400 pixels.
    PixelRegion outside(area);
    outside.subtract(PixelRegion(box));
    for (const Rect& r : outside.rects()) clear(f, r);
    for (const Rect& r : m_shared.rects()) {
        const Rect s = intersect(clampTo(r, f), area);
        if (!s.empty()) copyOpaque(src, srcStride, f, s);
    }
}

void QVClipTool::obscure(CaptureFrame& f, const Rect& rect)
{
    // Each block is averaged before it is written, so the frame can be its own source.
    const Rect r = clampTo(rect, f);
    // Passing r as both the hidden part and the area lays the blocks from r's corner and covers
    // all of it.
    obscureFrom(f.pixels, f.stride, f, r, r);
}

void QVClipTool::clipHiddenToSharedBox()
{
    // m_hasHidden stays set even if nothing of the region is left. With a shared window at x 0 to
    // 100 and a hidden one at 200 to 300, the clip empties m_hidden, but the flag still sends
    // applyFrom down the path that clears everything outside the box instead of copying the whole
    // frame.
    if (m_hasShared && m_hasHidden) m_hidden.intersect(m_shared.boundingBox());
}

void QVClipTool::apply(CaptureFrame& f)
{
    // Covers regions built directly through addWindowRegion; clipping again to the same box
    // removes nothing more.
    clipHiddenToSharedBox();
    applyFrom(f.pixels, f.stride, f, Rect{0, 0, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height)});
}

} // namespace QVCapture

#include "QVClipTool.h"

#include "SharedItemsListWin.h"

#include <algorithm>
#include <cstring>

namespace QVCapture {

void QVClipTool::build(const SharedItemsListWin& list, const std::set<unsigned long>& excluded, CaptureFrame& frame)
{
    reset();
    bool hiddenSeen = false;
    for (const auto& v : list.windowsInZOrder()) {
        if (!v.shared && excluded.count(v.window)) continue;
        if (!v.shared) hiddenSeen = true;
        addWindowRegion(v.rect, v.shared);
    }
    if (!hiddenSeen) hideRest();
    apply(frame);
}

namespace {

Rect clampTo(const Rect& r, const CaptureFrame& f)
{
    return intersect(r, Rect{0, 0, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height)});
}

void fill(CaptureFrame& f, const Rect& r, uint32_t value, bool alphaOnly)
{
    const Rect c = clampTo(r, f);
    for (int32_t y = c.top; y < c.bottom; ++y) {
        uint8_t* row = f.pixels + size_t(y) * f.stride;
        if (!alphaOnly) {
            for (int32_t x = c.left; x < c.right; ++x) std::memcpy(row + x * 4, &value, 4);
            continue;
        }
        for (int32_t x = c.left; x < c.right; ++x) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            p |= 0xFF000000u;
            std::memcpy(row + x * 4, &p, 4);
        }
    }
}

} // namespace

void QVClipTool::obscure(CaptureFrame& f, const Rect& rect)
{
    const Rect r = clampTo(rect, f);
    if (r.empty()) return;
    const size_t rowBytes = size_t(r.right - r.left) * 4;
    for (int32_t band = r.top; band < r.bottom; band += kBlock) {
        const int32_t bandEnd = std::min(band + kBlock, r.bottom);
        uint8_t* first = f.pixels + size_t(band) * f.stride;
        for (int32_t bx = r.left; bx < r.right; bx += kBlock) {
            const int32_t bxEnd = std::min(bx + kBlock, r.right);
            uint64_t b = 0, g = 0, red = 0;
            for (int32_t y = band; y < bandEnd; ++y) {
                const uint8_t* row = f.pixels + size_t(y) * f.stride;
                for (int32_t x = bx; x < bxEnd; ++x) {
                    b += row[x * 4];
                    g += row[x * 4 + 1];
                    red += row[x * 4 + 2];
                }
            }
            const uint64_t n = uint64_t(bandEnd - band) * (bxEnd - bx);
            const uint8_t px[4] = {uint8_t(b / n), uint8_t(g / n), uint8_t(red / n), 255};
            for (int32_t x = bx; x < bxEnd; ++x) std::memcpy(first + x * 4, px, 4);
        }
        for (int32_t y = band + 1; y < bandEnd; ++y)
            std::memcpy(f.pixels + size_t(y) * f.stride + size_t(r.left) * 4, first + size_t(r.left) * 4, rowBytes);
    }
}

void QVClipTool::apply(CaptureFrame& f)
{
    if (!f.isSound()) return;
    const Rect all{0, 0, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height)};
    if (!m_hasShared) {
        for (uint32_t y = 0; y < f.height; ++y) std::memset(f.pixels + size_t(y) * f.stride, 0, size_t(f.width) * 4);
        f.clipLeft = f.clipTop = f.clipRight = f.clipBottom = 0;
        return;
    }
    if (!m_hasHidden) {
        fill(f, all, 0, true);
        f.clipLeft = 0;
        f.clipTop = 0;
        f.clipRight = static_cast<int32_t>(f.width);
        f.clipBottom = static_cast<int32_t>(f.height);
        return;
    }
    const Rect box = clampTo(m_shared.boundingBox(), f);
    f.clipLeft = box.left;
    f.clipTop = box.top;
    f.clipRight = box.right;
    f.clipBottom = box.bottom;
    PixelRegion hidden = m_hidden;
    hidden.intersect(box);
    for (const Rect& r : hidden.rects()) obscure(f, r);
    PixelRegion outside(all);
    outside.subtract(PixelRegion(box));
    for (const Rect& r : outside.rects()) fill(f, r, 0, false);
    for (const Rect& r : m_shared.rects()) fill(f, r, 0, true);
}

} // namespace QVCapture

#include "PixelRegion.h"

#include <algorithm>

namespace QVCapture {

Rect intersect(const Rect& a, const Rect& b) noexcept
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.empty()) return Rect{};
    return r;
}

namespace {

// The parts of a outside b: up to four rectangles.
void cut(const Rect& a, const Rect& b, std::vector<Rect>& out)
{
    const Rect i = intersect(a, b);
    if (i.empty()) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

} // namespace

void PixelRegion::normalize()
{
    if (m_rects.size() < 2) return;
    std::vector<int32_t> edges;
    edges.reserve(m_rects.size() * 2);
    for (const Rect& r : m_rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Rect> out;
    std::vector<std::pair<int32_t, int32_t>> spans, above;
    size_t aboveFirst = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int32_t top = edges[i], bottom = edges[i + 1];
        spans.clear();
        // The rectangles are disjoint and every edge is a band edge, so a rectangle meets a band whole or not at all.
        for (const Rect& r : m_rects)
            if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        size_t n = 0;
        for (const auto& s : spans) {
            if (n && s.first <= spans[n - 1].second)
                spans[n - 1].second = std::max(spans[n - 1].second, s.second);
            else
                spans[n++] = s;
        }
        spans.resize(n);
        if (!spans.empty() && spans == above && out[aboveFirst].bottom == top) {
            for (size_t k = aboveFirst; k < out.size(); ++k) out[k].bottom = bottom;
            continue;
        }
        above = spans;
        aboveFirst = out.size();
        for (const auto& s : spans) out.push_back({s.first, top, s.second, bottom});
    }
    m_rects.swap(out);
}

void PixelRegion::set(const Rect& r)
{
    m_rects.clear();
    if (!r.empty()) m_rects.push_back(r);
}

void PixelRegion::subtract(const PixelRegion& other)
{
    for (const Rect& b : other.m_rects) {
        std::vector<Rect> next;
        for (const Rect& a : m_rects) cut(a, b, next);
        m_rects.swap(next);
        if (m_rects.empty()) return;
    }
    normalize();
}

void PixelRegion::unite(const PixelRegion& other)
{
    PixelRegion extra = other;
    extra.subtract(*this);
    m_rects.insert(m_rects.end(), extra.m_rects.begin(), extra.m_rects.end());
    normalize();
}

void PixelRegion::intersect(const Rect& box)
{
    std::vector<Rect> next;
    for (const Rect& a : m_rects) {
        const Rect r = QVCapture::intersect(a, box);
        if (!r.empty()) next.push_back(r);
    }
    m_rects.swap(next);
    normalize();
}

Rect PixelRegion::boundingBox() const noexcept
{
    if (m_rects.empty()) return Rect{};
    Rect box = m_rects.front();
    for (const Rect& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int64_t PixelRegion::area() const noexcept
{
    int64_t a = 0;
    for (const Rect& r : m_rects) a += r.area();
    return a;
}

bool PixelRegion::contains(int32_t x, int32_t y) const noexcept
{
    for (const Rect& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

} // namespace QVCapture

/*
 * Draws, extends, sends, receives and measures strokes held as a start point plus a list of 16-bit
 * deltas. The point count doubles as the version, so a State of id and version tells draw and
 * writePayload which points the other side already has and where to go on. readPayload is the
 * counterpart of writePayload and appends the points that are new. Drawing first lifts the arrows
 * in the way through the painter, and the caller puts them back afterwards.
 */
#include "WhiteBoard/Path.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WhiteBoard {

namespace {

// Coordinates from the wire are held this far from the origin when drawn: far beyond any picture,
// and near enough that the rasteriser's sums stay in 32 bits.
constexpr int64_t kCoordLimit = 1 << 20;

int32_t clampCoord(int64_t v) noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
}

// Rounds halves up, so 2.5 gives 3. The cap of 4.0e9 lies below 2^32, which keeps the conversion
// to uint32_t defined for huge distances.
uint32_t rounded(double d) noexcept
{
    return static_cast<uint32_t>(std::min(d + 0.5, 4.0e9));
}

} // namespace

Path::Path(uint32_t id, uint32_t userId, int32_t x, int32_t y, uint32_t colour, uint32_t flags)
    : Item(PathType, id, userId), x(x), y(y), colour(colour), flags(flags)
{}

namespace {

// The arrows over the box of a segment (or a dot), widened by the brush, are lifted.
void lift(Painter& painter, const Path& path, int32_t xa, int32_t ya, int32_t xb, int32_t yb)
{
    // A pen dot at (10, 10) with half width 3 asks for the box 7..13 in both directions.
    const int32_t w = path.halfWidth();
    painter.liftArrows(std::min(xa, xb) - w, std::min(ya, yb) - w, std::max(xa, xb) + w, std::max(ya, yb) + w);
}

} // namespace

// Appends the delta from (x0, y0) to (x1, y1) and draws just that segment when a painter is given.
// False means the stroke is full and nothing was stored or drawn.
bool Path::addPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Painter* painter)
{
    if (points.size() >= kMaxPoints) return false;
    // Deltas travel as 16 bits, so a longer jump is cut: a step of 40000 is stored and drawn as
    // 32767.
    const int16_t dx = static_cast<int16_t>(std::clamp(x1 - x0, -32768, 32767));
    const int16_t dy = static_cast<int16_t>(std::clamp(y1 - y0, -32768, 32767));
    points.emplace_back(dx, dy);
    // Must rise with each stored point, because the version is used as an index into points.
    ++version;
    if (painter) {
        const int32_t sx = clampCoord(x0), sy = clampCoord(y0);
        lift(*painter, *this, sx, sy, sx + dx, sy + dy);
        Graphics& g = painter->graphics();
        if (isEraser()) {
            g.eraserLine(sx, sy, dx, dy);
        } else {
            g.setPenColour(colour);
            g.penLine(sx, sy, dx, dy);
        }
    }
    return true;
}

void Path::draw(Painter& painter, const State& from)
{
    // A stroke older than the given state is already contained in it and is not drawn again.
    if (id < from.id) return;
    Graphics& g = painter.graphics();
    if (!isEraser()) g.setPenColour(colour);
    // A stroke without points is a single dot, stamped with the brush at its start.
    if (points.empty()) {
        const int32_t sx = clampCoord(x), sy = clampCoord(y);
        lift(painter, *this, sx, sy, sx, sy);
        if (isEraser())
            g.eraserStamp(sx, sy);
        else
            g.penStamp(sx, sy);
        return;
    }
    // 65535 deltas of up to 32768 come to nearly 2^31 before the start is added, so the running
    // position needs 64 bits. It stays unclamped; the drawing calls get the clamped copy.
    int64_t cx = x, cy = y;
    size_t i = 0;
    // With from.version 3 and five points, the loop adds up deltas 0 to 2 to find the pen
    // position, and drawing goes on with points 3 and 4.
    if (id == from.id && from.version != 0) {
        for (; i < points.size() && i < from.version; ++i) {
            cx += points[i].first;
            cy += points[i].second;
        }
        if (i == points.size()) return;
    }
    for (; i < points.size(); ++i) {
        const auto [dx, dy] = points[i];
        const int32_t sx = clampCoord(cx), sy = clampCoord(cy);
        lift(painter, *this, sx, sy, sx + dx, sy + dy);
        if (isEraser())
            g.eraserLine(sx, sy, dx, dy);
        else
            g.penLine(sx, sy, dx, dy);
        cx += dx;
        cy += dy;
    }
}

void Path::writePayload(ItemWriter& w, const State& state) const
{
    // The receiver already holds the start of this stroke, so just the points past its version go
    // out. From version 3 to 5 that is two pairs, 8 bytes, without colour or start.
    if (id == state.id && state.version != 0) {
        if (state.version >= version) {
            LOG_PNC("Path %u version is %u, state version is %u", id, version, state.version);
            return;
        }
        for (size_t i = state.version; i < points.size(); ++i) {
            w.put(&points[i].first, 2);
            w.put(&points[i].second, 2);
        }
        return;
    }
    // The whole stroke begins with 16 bytes (colour, flags, x, y), which readPayload expects in
    // this order.
    w.putU32(colour);
    w.putU32(flags);
    w.putI32(x);
    w.putI32(y);
    for (const auto& [dx, dy] : points) {
        w.put(&dx, 2);
        w.put(&dy, 2);
    }
}

void Path::readPayload(const uint8_t* data, size_t size)
{
    RecordHeader h;
    if (!h.read(data, size))
        throw Exception(Utils::format("Too small data for WB Item %u", static_cast<uint32_t>(size)));
    const uint8_t* p = data + RecordHeader::kSize;
    size_t left = size - RecordHeader::kSize;
    // Checked before anything is stored, so the resize below is bounded by kMaxPoints.
    if (h.version > kMaxPoints) {
        throw Exception(Utils::format("WB::Path %u of %u points is longer than %u", h.id, h.version, kMaxPoints));
    }
    // Version equal to count means the record starts at point 0 and carries the 16-byte start. A
    // dot has 0 for both: its start is stored here and the version check below then ends the call.
    if (h.version == h.count) {
        if (left < 16) throw Exception(Utils::format("Too small data for WB Item %u", static_cast<uint32_t>(left)));
        uint32_t c;
        std::memcpy(&c, p, 4);
        // Zero stays zero because it marks the eraser; other colours are made opaque, so
        // 0x00000080 becomes 0xFF000080.
        colour = c ? (c | 0xFF000000u) : 0;
        std::memcpy(&flags, p + 4, 4);
        std::memcpy(&x, p + 8, 4);
        std::memcpy(&y, p + 12, 4);
        p += 16;
        left -= 16;
    }
    // The record covers points first up to h.version; version 5 with count 2 gives 3. A count
    // above the version wraps to a value greater than h.version, and one of the next two checks
    // then drops the record.
    const uint32_t first = h.version - h.count;
    // A gap: the points between ours and the record's first are unknown, so appending would shift
    // the rest of the stroke.
    if (version < first) {
        LOG_PNC("WB::Path receive %u.(%u => %u) but our version is %u", h.id, first, h.version, version);
        return;
    }
    if (version >= h.version) {
        LOG_WRN("WB::Path ignore update %u.(%u => %u) for our version %u", h.id, first, h.version, version);
        return;
    }
    // The count is at most 65535 here, so the product fits in 32 bits.
    if (left != 4u * h.count) {
        throw Exception(Utils::format("Receive %u path payload, expected %u", static_cast<uint32_t>(left),
                                      4u * h.count));
    }
    // With our version 3 and a record 2 => 5, one pair (4 bytes) is skipped and points 3 and 4 are
    // filled in.
    if (first < version) {
        LOG_WRN("WB::Path skip update %u.(%u => %u) few points for our version %u", h.id, first, h.version, version);
        p += 4 * static_cast<size_t>(version - first);
    }
    const size_t at = version;
    points.resize(h.version);
    for (size_t i = at; i < h.version; ++i, p += 4) {
        std::memcpy(&points[i].first, p, 2);
        std::memcpy(&points[i].second, p + 2, 2);
    }
    version = h.version;
}

// Distance from the point to the nearest segment, less the brush's half width; 0 means the point
// lies under the brush.
uint32_t Path::distance(int32_t px, int32_t py) const
{
    const uint32_t half = static_cast<uint32_t>(halfWidth());
    uint32_t best;
    if (points.empty()) {
        best = rounded(std::hypot(static_cast<double>(px) - x, static_cast<double>(py) - y));
    } else {
        best = kFar;
        double ax = x, ay = y;
        for (const auto& [dx, dy] : points) {
            const double bx = ax + dx, by = ay + dy;
            const double vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
            // t tells where the point projects onto the segment: up to 0 the start is nearest,
            // from len2 on the end, in between the perpendicular counts. For (0, 0) to (10, 0) and
            // the point (5, 8), len2 is 100, t is 50 and d is 80 / 10 = 8, so the pen gives 5.
            const double len2 = vx * vx + vy * vy, t = vx * wx + vy * wy;
            double d;
            if (t <= 0 || len2 == 0)
                d = std::hypot(wx, wy);
            else if (t >= len2)
                d = std::hypot(px - bx, py - by);
            else
                d = std::fabs(vx * wy - vy * wx) / std::sqrt(len2);
            best = std::min(best, rounded(d));
            ax = bx;
            ay = by;
        }
    }
    return best > half ? best - half : 0;
}

} // namespace WhiteBoard

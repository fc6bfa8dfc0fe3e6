#pragma once
// Tallik::Conf::RemoteCursor: the presenter's cursor as the video view reports it: positions
// packed x low, y high, both signed 32-bit (the hidden cursor -1000000, -1000000 is no cursor),
// and the shape as encoded image bytes, decoded from a copy only when at most 256 x 256.
#include "tkd_api.h"

#include <QImage>
#include <QPointF>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class RemoteCursor {
public:
    static constexpr double kNoCursor = 1000000.0;
    static constexpr int32_t kHidden = -1000000;
    static constexpr int kMaxSide = 256;

    struct Shape {
        int hotSpotX = 0;
        int hotSpotY = 0;
        QImage image; // null: nothing to draw
    };

    // (kNoCursor, kNoCursor) for the hidden cursor.
    static QPointF position(uint64_t packed);
    static bool isNoCursor(const QPointF& p) { return p.x() == kNoCursor && p.y() == kNoCursor; }
    // The picture of bytes (copied first) when its header names at most kMaxSide on each side.
    static QImage decode(const uint8_t* data, uint32_t size);

    explicit RemoteCursor(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The next queued position of view; no cursor without a view.
    QPointF next(tkd_cvv* view) const;
    // The current shape of view, decoded again only when the native record changed.
    const Shape& shape(tkd_cvv* view);

private:
    TKD::UiContext& m_ctx;
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    Shape m_shape;
};

} // namespace Tallik::Conf

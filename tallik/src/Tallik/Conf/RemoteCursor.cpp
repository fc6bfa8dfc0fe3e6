/*
 * Reads the presenter's cursor from the native video view and turns it into values that can be
 * drawn. next() unpacks a queued position, while shape() keeps the last decoded picture together
 * with the native record it came from. Without a view, both report nothing to draw.
 */
#include "Tallik/Conf/RemoteCursor.h"

#include "TKD/UiContext.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace Tallik::Conf {

QPointF RemoteCursor::position(uint64_t packed)
{
    // Going through uint32_t keeps the half's bits, so a low half of 0xFFFFFFFF becomes -1.
    const auto x = static_cast<int32_t>(static_cast<uint32_t>(packed & 0xffffffffu));
    const auto y = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
    if (x == kHidden && y == kHidden) return {kNoCursor, kNoCursor};
    return {double(x), double(y)};
}

QImage RemoteCursor::decode(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0) return {};
    // The native buffer may change under us: decode a copy.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // The size comes from the header, before any pixels are decoded, so an oversized picture is
    // refused early; one whose size can't be told is refused too.
    const QSize header = reader.size();
    if (!header.isValid() || header.width() > kMaxSide || header.height() > kMaxSide) return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return {};
    return image;
}

QPointF RemoteCursor::next(tkd_cvv* view) const
{
    if (!view) return {kNoCursor, kNoCursor};
    return position(m_ctx.csb.cvv_nextCursorPos(view));
}

const RemoteCursor::Shape& RemoteCursor::shape(tkd_cvv* view)
{
    if (!view) {
        m_shape = {};
        m_data = nullptr;
        m_size = 0;
        return m_shape;
    }
    const tkd_cvv_CursorShapeInfo s = m_ctx.csb.cvv_cursorShapeInfo(view);
    if (s.data != m_data || s.size != m_size || int(s.hotSpotX) != m_shape.hotSpotX ||
        int(s.hotSpotY) != m_shape.hotSpotY) {
        m_data = s.data;
        m_size = s.size;
        m_shape = {int(s.hotSpotX), int(s.hotSpotY), decode(s.data, s.size)};
    }
    return m_shape;
}

} // namespace Tallik::Conf

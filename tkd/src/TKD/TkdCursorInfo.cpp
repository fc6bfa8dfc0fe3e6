#include "TKD/TkdCursorInfo.h"

#include "TKD/Scheduler.h"

#include <QBuffer>
#include <QImageReader>

namespace TKD {

TkdCursorInfo TkdCursorInfo::create(const tkd_cvv_CursorShapeInfo& shape, Scheduler& scheduler)
{
    TkdCursorInfo info;
    info.m_hotSpotX = static_cast<int>(shape.hotSpotX);
    info.m_hotSpotY = static_cast<int>(shape.hotSpotY);
    if (shape.data && shape.size > 0) {
        info.m_image = std::make_shared<std::optional<QImage>>();
        QByteArray bytes(reinterpret_cast<const char*>(shape.data), static_cast<qsizetype>(shape.size));
        std::weak_ptr<std::optional<QImage>> slot = info.m_image;
        scheduler.after(0, [slot, bytes] {
            auto target = slot.lock();
            if (!target) return;
            QImage image = decodeImage(bytes);
            if (!image.isNull()) *target = std::move(image);
        });
    }
    return info;
}

std::optional<QImage> TkdCursorInfo::image() const
{
    return m_image ? *m_image : std::nullopt;
}

QImage TkdCursorInfo::decodeImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size from the header, checked before any pixel is decoded.
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) return {};
    QImage image = reader.read();
    if (image.width() > kMaxSide || image.height() > kMaxSide) return {};
    return image;
}

} // namespace TKD

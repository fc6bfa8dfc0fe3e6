#include "Tallik/Chat/Elements/ImageBox.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::Elements {

ImageBox::ImageBox(QSizeF natural, QSizeF maxSize, double radius) : m_natural(natural), m_max(maxSize), m_radius(radius)
{}

QSizeF ImageBox::fitted(double width) const
{
    if (m_natural.width() <= 0 || m_natural.height() <= 0) return {0, 0};
    double scale = 1;
    double maxW = std::max(0.0, width);
    if (m_max.width() > 0) maxW = std::min(maxW, m_max.width());
    scale = std::min(scale, maxW / m_natural.width());
    if (m_max.height() > 0) scale = std::min(scale, m_max.height() / m_natural.height());
    return {std::floor(m_natural.width() * scale), std::floor(m_natural.height() * scale)};
}

QSizeF ImageBox::layout(double width)
{
    const QSizeF s = fitted(width);
    setSize(s);
    return s;
}

void ImageBox::setImage(QImage image)
{
    m_image = std::move(image);
    m_scaled = {};
    repaint();
}

void ImageBox::paint(QPainter& painter) const
{
    const QRectF bounds(QPointF(0, 0), size());
    if (bounds.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    if (m_radius > 0) {
        QPainterPath path;
        path.addRoundedRect(bounds, m_radius, m_radius);
        painter.setClipPath(path, Qt::IntersectClip);
    }
    if (m_image.isNull()) {
        painter.fillRect(bounds, QColor::fromRgba(kPlaceholder));
    } else {
        const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize pixels = (bounds.size() * dpr).toSize();
        if (m_scaled.size() != pixels) {
            m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(dpr);
        }
        painter.drawPixmap(bounds.topLeft(), m_scaled);
    }
    painter.restore();
}

} // namespace Tallik::Chat::Elements

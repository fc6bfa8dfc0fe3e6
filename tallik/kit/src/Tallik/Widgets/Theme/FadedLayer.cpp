/*
 * Draws into a transparent image and paints that once at the reduced opacity, so overlapping parts
 * fade together.
 */
#include "Tallik/Widgets/Theme/FadedLayer.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace Tallik::Widgets::FadedLayer {

void paint(QPainter& p, const QWidget& w, qreal opacity, const std::function<void(QPainter&)>& draw)
{
    if (opacity >= 1) return draw(p);
    if (opacity <= 0 || w.width() <= 0 || w.height() <= 0) return;
    const qreal dpr = w.devicePixelRatioF();
    QImage layer(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    // Lets draw keep using logical coordinates: a 100 × 40 widget at ratio 2 gets 200 × 80 pixels.
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        draw(lp);
    }
    p.save();
    p.setOpacity(p.opacity() * opacity);
    p.drawImage(QPointF(0, 0), layer);
    p.restore();
}

} // namespace Tallik::Widgets::FadedLayer

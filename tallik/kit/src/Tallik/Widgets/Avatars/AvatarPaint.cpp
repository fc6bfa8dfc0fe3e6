/*
 * Builds rounded outlines and paints with them: ring and fillRounded draw the path from rounded
 * between a save and a restore, so the caller's pen, brush and hints survive. clipped renders
 * content into a transparent layer, multiplies that layer by an anti-aliased mask for each shape,
 * and draws the result where the content would have gone. pixelRatio gives the scale for the layer
 * and its masks, which must match to line up.
 */
#include "Tallik/Widgets/Avatars/AvatarPaint.h"

#include "TKD/Nic/NICView.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

QPainterPath AvatarPaint::rounded(const QRectF& rect, double radius, bool top, bool bottom)
{
    QPainterPath path;
    // The radius is held to half the shorter side so that opposite corners cannot overlap: 15 on a
    // 40 by 20 rectangle gives min(15, 20, 10) = 10.
    const double r = std::min({std::max(radius, 0.0), rect.width() / 2, rect.height() / 2});
    if (r <= 0 || (!top && !bottom)) {
        path.addRect(rect);
        return path;
    }
    if (top && bottom) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const double d = 2 * r;
    const QRectF& b = rect;
    if (top) {
        path.moveTo(b.left(), b.bottom());
        path.lineTo(b.left(), b.top() + r);
        // Angles count anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the
        // left side up to the top.
        path.arcTo(QRectF(b.left(), b.top(), d, d), 180, -90);
        path.lineTo(b.right() - r, b.top());
        path.arcTo(QRectF(b.right() - d, b.top(), d, d), 90, -90);
        path.lineTo(b.right(), b.bottom());
    } else {
        path.moveTo(b.left(), b.top());
        path.lineTo(b.right(), b.top());
        path.lineTo(b.right(), b.bottom() - r);
        path.arcTo(QRectF(b.right() - d, b.bottom() - d, d, d), 0, -90);
        path.lineTo(b.left() + r, b.bottom());
        path.arcTo(QRectF(b.left(), b.bottom() - d, d, d), 270, -90);
    }
    path.closeSubpath();
    return path;
}

void AvatarPaint::ring(QPainter& p, const QRectF& rect, double radius, double width, QColor color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double h = width / 2;
    // The pen straddles its path, so the path moves in by half the width and the radius shrinks
    // with it: width 1.5 and radius 4 give an inset of 0.75 and a radius of 3.25, which puts the
    // outer edge back at 4.
    p.drawPath(rounded(rect.adjusted(h, h, -h, -h), radius - h));
    p.restore();
}

void AvatarPaint::fillRounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(rounded(rect, radius));
    p.restore();
}

void AvatarPaint::cover(QPainter& p, const QImage& image, const QRectF& rect, bool smooth, double opacity)
{
    TKD::Nic::NICView::createImageWidget(p, image, smooth, rect, opacity);
}

double AvatarPaint::pixelRatio(QPainter& p)
{
    QPaintDevice* device =
        p.paintEngine() && p.paintEngine()->paintDevice() ? p.paintEngine()->paintDevice() : p.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

void AvatarPaint::clipped(QPainter& p, const QRectF& bounds, const QList<QPainterPath>& shapes,
                          const std::function<void(QPainter&)>& content)
{
    if (shapes.isEmpty()) {
        content(p);
        return;
    }
    const QRectF area = bounds.toAlignedRect();
    if (area.isEmpty()) return;
    const double dpr = pixelRatio(p);
    const QSize pixels(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // Scoped so that this painter ends before the mask step opens another on the same layer.
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        lp.translate(-area.topLeft());
        content(lp);
    }
    for (const QPainterPath& shape : shapes) {
        QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(dpr);
        mask.fill(Qt::transparent);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.translate(-area.topLeft());
            mp.fillPath(shape, Qt::black);
        }
        QPainter lp(&layer);
        // DestinationIn multiplies the layer by the mask's alpha, so a pixel half covered by each
        // of two shapes keeps 0.5 * 0.5 = 0.25.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.drawImage(QPointF(0, 0), mask);
    }
    p.drawImage(area.topLeft(), layer);
}

} // namespace Tallik::Widgets

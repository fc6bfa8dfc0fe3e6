#include "Badge.h"

#include <QPainter>

namespace Badge {

QImage disc(int count)
{
    if (count <= 0) return QImage();
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFFF4D4D));
    p.drawEllipse(QRectF(0, 0, kSide, kSide));
    const QString text = count < 100 ? QString::number(count) : QStringLiteral("99+");
    QFont font("Arial");
    font.setBold(true);
    // Points at 96 DPI as pixels: 32, 22 and 18 points.
    const int points = count < 10 ? 32 : count < 100 ? 22 : 18;
    font.setPixelSize(points * 96 / 72);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, text);
    return image;
}

QIcon overlay(const QIcon& base, int count)
{
    const QImage badge = disc(count);
    if (badge.isNull()) return base;
    QIcon out;
    for (int side : {32, 48, 64}) {
        QImage image = base.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int d = side * 5 / 8;
        p.drawImage(QRect(side - d, side - d, d, d), badge);
        p.end();
        out.addPixmap(QPixmap::fromImage(image));
    }
    return out;
}

} // namespace Badge

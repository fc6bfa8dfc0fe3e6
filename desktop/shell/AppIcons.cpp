#include "AppIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon draw(bool unread)
{
    QIcon icon;
    for (int side : {16, 32, 48, 64}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x4a, 0x87));
        p.drawRoundedRect(QRectF(0, 0, side, side), side / 5.0, side / 5.0);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(side * 3 / 4);
        p.setFont(f);
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, "T");
        if (unread) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe0, 0x30, 0x30));
            p.drawEllipse(QRectF(side * 0.55, 0, side * 0.45, side * 0.45));
        }
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

namespace AppIcons {

QIcon normal()
{
    return draw(false);
}
QIcon unread()
{
    return draw(true);
}

} // namespace AppIcons

/*
 * Finds an asset's file, renders it for the painter's pixel density and recolours it if asked. The
 * callback from centred looks the file up at each paint and falls back to a text glyph.
 */
#include "Tallik/Widgets/TintedIcon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace Tallik::Widgets::TintedIcon {

QString fileOf(const QString& asset)
{
    if (asset.isEmpty()) return {};
    // The copy under data/ wins over the path taken as given.
    const QString beside = QCoreApplication::applicationDirPath() + "/data/" + asset;
    if (QFileInfo::exists(beside)) return beside;
    return QFileInfo::exists(asset) ? asset : QString();
}

void paint(QPainter& p, const QRectF& rect, const QString& asset, std::optional<QColor> color)
{
    const QString file = fileOf(asset);
    if (file.isEmpty()) return;
    // At a ratio of 2, a 24 by 24 rectangle asks for 48 by 48 pixels, which keeps the icon sharp.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QPixmap pm = QIcon(file).pixmap(rect.size().toSize(), dpr);
    if (pm.isNull()) return;
    if (color) {
        QPainter tint(&pm);
        // SourceIn keeps the pixmap's alpha and replaces its colours, so the fill takes the icon's
        // shape.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pm.rect(), *color);
    }
    p.drawPixmap(rect, pm, QRectF(pm.rect()));
}

std::function<void(QPainter&, const QRectF&)> centred(const QString& asset, std::optional<QColor> color, QSizeF size,
                                                      const QString& glyph)
{
    // Captures are copies, because the callback outlives this call's arguments.
    return [asset, color, size, glyph](QPainter& p, const QRectF& r) {
        const QRectF at(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
        if (!fileOf(asset).isEmpty()) return paint(p, at, asset, color);
        if (glyph.isEmpty()) return;
        QFont f = p.font();
        f.setPixelSize(int(size.height()));
        p.save();
        p.setFont(f);
        // Without a colour the glyph is black.
        p.setPen(color.value_or(Qt::black));
        p.drawText(at, Qt::AlignCenter, glyph);
        p.restore();
    };
}

} // namespace Tallik::Widgets::TintedIcon

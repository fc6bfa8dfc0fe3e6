#include "Tallik/Widgets/IconPlaceholder.h"

#include "Tallik/Widgets/KitColors.h"

#include <QFileInfo>

namespace Tallik::Widgets {

IconPlaceholder::IconPlaceholder(const QString& asset, QSize size, std::optional<QColor> color,
                                 std::function<void()> onTap, QWidget* parent)
    : TappableWidget(std::move(onTap), parent), m_asset(asset), m_color(std::move(color))
{
    setObjectName(asset);
    setFixedSize(size);
}

void IconPlaceholder::paint(QPainter& p, const QRectF& rect, const QString& asset,
                            const std::optional<QColor>& color)
{
    if (asset.isEmpty()) return;
    p.save();
    const QColor c = color.value_or(QColor::fromRgba(KitColors::grey));
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    QFont f;
    f.setPixelSize(std::max(6, int(rect.height() / 3)));
    p.setFont(f);
    p.drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, QFileInfo(asset).baseName());
    p.restore();
}

void IconPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_asset, m_color);
}

} // namespace Tallik::Widgets

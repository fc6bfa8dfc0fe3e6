#include "Tallik/Widgets/IconPlaceholder.h"

#include "Tallik/Widgets/KitColors.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

IconPlaceholder::IconPlaceholder(const QString& asset, QSize size, std::optional<QColor> color,
                                 std::function<void()> onTap, QWidget* parent)
    : TappableWidget(std::move(onTap), parent), m_asset(asset), m_color(std::move(color))
{
    setObjectName(asset);
    setFixedSize(size);
}

void IconPlaceholder::paintEvent(QPaintEvent*)
{
    if (m_asset.isEmpty()) return;
    QPainter p(this);
    const QColor c = m_color.value_or(QColor::fromRgba(KitColors::grey));
    p.setPen(QPen(c, 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QFont f;
    f.setPixelSize(std::max(6, height() / 3));
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, QFileInfo(m_asset).baseName());
}

} // namespace Tallik::Widgets

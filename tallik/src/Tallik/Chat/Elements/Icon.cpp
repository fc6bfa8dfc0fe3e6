#include "Tallik/Chat/Elements/Icon.h"

#include "Tallik/Style/AssetStore.h"

namespace Tallik::Chat::Elements {

Icon::Icon(TKD::UiContext& ctx, QString name, QSizeF size, std::optional<QColor> tint)
    : m_ctx(ctx), m_name(std::move(name)), m_fixed(size), m_tint(tint)
{}

QSizeF Icon::layout(double)
{
    setSize(m_fixed);
    return m_fixed;
}

void Icon::setTint(std::optional<QColor> tint)
{
    if (tint == m_tint) return;
    m_tint = tint;
    repaint();
}

void Icon::paint(QPainter& painter) const
{
    Style::AssetStore::of(m_ctx).paint(painter, QRectF(QPointF(0, 0), m_fixed), m_name, m_tint);
}

} // namespace Tallik::Chat::Elements

/*
 * Shows one asset picture at a fixed size, painted through TintedIcon inside a FadedLayer that
 * applies the opacity. The setters repaint only when their value really changes.
 */
#include "Tallik/Widgets/Controls/AssetIcon.h"

#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Theme/FadedLayer.h"

#include <QPainter>

namespace Tallik::Widgets {

AssetIcon::AssetIcon(TKD::UiContext& ctx, const QString& asset, QSize size, std::optional<QColor> color,
                     std::function<void()> onTap, QWidget* parent)
    : TappableWidget(std::move(onTap), parent), m_ctx(ctx), m_asset(asset), m_color(std::move(color))
{
    setObjectName(asset);
    setFixedSize(size);
}

void AssetIcon::setAsset(const QString& asset)
{
    if (asset == m_asset) return;
    // The name follows the asset only while it still equals the old path, so a name given by the
    // owner survives. The comparison has to come before m_asset is overwritten.
    if (objectName() == m_asset) setObjectName(asset);
    m_asset = asset;
    update();
}

void AssetIcon::setColor(std::optional<QColor> color)
{
    if (color == m_color) return;
    m_color = std::move(color);
    update();
}

void AssetIcon::setOpacity(qreal opacity)
{
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void AssetIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FadedLayer::paint(p, *this, m_opacity,
                      [this](QPainter& on) { TintedIcon::paint(m_ctx, on, QRectF(rect()), m_asset, m_color); });
}

} // namespace Tallik::Widgets

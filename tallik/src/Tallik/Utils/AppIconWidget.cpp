/*
 * Paints an AppIcon at a fixed logical size and keeps a scaled copy between paints. It shares
 * ownership of the icon, while the icon holds only a raw pointer back, so setIcon and the
 * destructor keep the registration matched.
 */
#include "Tallik/Utils/AppIconWidget.h"

#include "Tallik/Utils/AppIcon.h"

#include <QPainter>

namespace Tallik::Utils {

AppIconWidget::AppIconWidget(std::shared_ptr<AppIcon> icon, QWidget* parent) : QWidget(parent)
{
    setFixedSize(AppIcon::kSize, AppIcon::kSize);
    setIcon(std::move(icon));
}

AppIconWidget::~AppIconWidget()
{
    if (m_icon) m_icon->removeView(this);
}

// Deregisters from the old icon before taking the new one; null is allowed and leaves the widget
// blank.
void AppIconWidget::setIcon(std::shared_ptr<AppIcon> icon)
{
    if (m_icon == icon) return;
    if (m_icon) m_icon->removeView(this);
    m_icon = std::move(icon);
    if (m_icon) m_icon->addView(this);
    update();
}

QSize AppIconWidget::sizeHint() const
{
    return {AppIcon::kSize, AppIcon::kSize};
}

void AppIconWidget::paintEvent(QPaintEvent*)
{
    if (!m_icon || !m_icon->image()) return;
    const QImage& image = *m_icon->image();
    const qreal ratio = devicePixelRatioF();
    // Scales again only when the image or the screen's pixel ratio changes.
    if (m_scaledFrom != image.cacheKey() || m_scaled.devicePixelRatio() != ratio) {
        // Area-averaged when shrinking, bilinear when growing: a large icon doesn't alias.
        const int side = qRound(AppIcon::kSize * ratio);
        // At a ratio of 1.5 the side is 36 device pixels, drawn as 24 logical ones.
        m_scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledFrom = image.cacheKey();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, AppIcon::kSize, AppIcon::kSize), m_scaled);
}

} // namespace Tallik::Utils

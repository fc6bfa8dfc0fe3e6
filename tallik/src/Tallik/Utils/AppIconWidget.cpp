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
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, AppIcon::kSize, AppIcon::kSize), *m_icon->image());
}

} // namespace Tallik::Utils

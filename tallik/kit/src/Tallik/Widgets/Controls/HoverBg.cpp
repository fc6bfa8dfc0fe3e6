#include "Tallik/Widgets/Controls/HoverBg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Widgets {

HoverBg::HoverBg(QWidget* child, Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName("hoverBg");
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_options.padding);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
}

std::optional<QColor> HoverBg::fill() const
{
    if (m_hovered) return m_options.hover;
    return m_options.normal;
}

void HoverBg::setFills(QColor hover, std::optional<QColor> normal)
{
    m_options.hover = hover;
    m_options.normal = normal;
    update();
}

void HoverBg::paintEvent(QPaintEvent*)
{
    const auto color = fill();
    if (!color) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal r = m_options.radius.value_or(0);
    path.addRoundedRect(QRectF(rect()), r, r);
    p.fillPath(path, *color);
}

void HoverBg::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void HoverBg::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void HoverBg::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_options.onTapDown) m_options.onTapDown();
    if (e->button() != Qt::LeftButton || !(m_options.onTapDown || m_options.onTapUp)) e->ignore();
}

void HoverBg::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_options.onTapUp && rect().contains(e->position().toPoint()))
        m_options.onTapUp();
    if (e->button() != Qt::LeftButton || !(m_options.onTapDown || m_options.onTapUp)) e->ignore();
}

} // namespace Tallik::Widgets

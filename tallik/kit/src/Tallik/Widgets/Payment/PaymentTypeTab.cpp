#include "Tallik/Widgets/Payment/PaymentTypeTab.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

PaymentTypeTab::PaymentTypeTab(const QString& label, const PaymentConfiguratorStyle& style, std::function<void()> onTap,
                               QWidget* parent)
    : QWidget(parent), m_label(label), m_style(style), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void PaymentTypeTab::setChosen(bool chosen)
{
    if (m_chosen == chosen) return;
    m_chosen = chosen;
    update();
}

QSize PaymentTypeTab::sizeHint() const
{
    const QFontMetrics fm(m_style.labelStyle.font());
    return {fm.horizontalAdvance(m_label), fm.height() + m_style.px(kLabelGap) + m_style.px(2)};
}

void PaymentTypeTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TextLook& look = m_chosen ? m_style.labelStyle : m_style.secondaryStyle;
    const int line = m_style.px(m_chosen ? 2 : 1);
    const int textHeight = QFontMetrics(look.font()).height();
    p.setFont(look.font());
    p.setPen(QColor::fromRgba(look.color));
    p.drawText(QRect(0, 0, width(), textHeight), Qt::AlignCenter, m_label);
    p.fillRect(QRect(0, height() - line, width(), line),
               QColor::fromRgba(m_chosen ? m_style.selectedColor : m_style.borderColor));
}

void PaymentTypeTab::mousePressEvent(QMouseEvent* e)
{
    m_tap.press(e);
}

void PaymentTypeTab::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_tap.release(e, rect()) || !m_onTap) return;
    const std::function<void()> onTap = m_onTap;
    onTap();
}

} // namespace Tallik::Widgets

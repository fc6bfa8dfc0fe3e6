#include "Tallik/Widgets/Payment/PriceChip.h"

#include "TKL/Payment/PriceUtils.h"
#include "TKL/Utils/Money.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

PriceChip::PriceChip(int64_t cents, bool selected, const PaymentConfiguratorStyle& style, OnSelected onSelected,
                     QWidget* parent)
    : QWidget(parent),
      m_cents(cents),
      m_selected(selected),
      m_style(style),
      m_onSelected(std::move(onSelected)),
      m_text(TKL::Payment::PriceUtils::formatPrice(TKL::Utils::Money::dollarsOf(cents)))
{
    setFixedSize(m_style.px(kWidth), m_style.px(kHeight));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_text);
}

void PriceChip::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void PriceChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextLook& look = m_selected ? m_style.selectedStyle : m_style.labelStyle;
    if (m_selected) {
        const double r = m_style.scale(kRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_style.selectedColor));
        p.drawRoundedRect(rect(), r, r);
    }
    p.setFont(look.font());
    p.setPen(QColor::fromRgba(look.color));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

void PriceChip::mousePressEvent(QMouseEvent* e)
{
    m_tap.press(e);
}

void PriceChip::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_tap.release(e, rect()) || !m_onSelected) return;
    // The owner may rebuild the row (and drop this chip) from the callback.
    const OnSelected onSelected = m_onSelected;
    onSelected(m_cents);
}

} // namespace Tallik::Widgets

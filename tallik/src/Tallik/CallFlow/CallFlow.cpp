/*
 * Lays out a preset's item and radio mark in one row and treats the whole card as a single click
 * target. The selected state is fixed at construction, so a change of selection needs a new card.
 * Press and release both pass through m_tap, which decides whether they make a tap.
 */
#include "Tallik/CallFlow/CallFlow.h"

#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/CallFlow/WidgetIvrItem.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace Tallik::CallFlow {

// The item is built from m_preset, since the parameter has been moved from by then. This relies on
// m_preset being declared before m_item.
CallFlow::CallFlow(TKD::UiContext& ctx, TKL::Ivr::IvrPreset preset, OnTap onTap, bool showChevron, bool selected,
                   QWidget* description, QWidget* parent)
    : QWidget(parent),
      m_preset(std::move(preset)),
      m_onTap(std::move(onTap)),
      m_selected(selected),
      m_item(new WidgetIvrItem(ctx, m_preset, showChevron, description, this)),
      m_mark(Widgets::RadioBox::build(selected, nullptr, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    row->addWidget(m_item, 1);
    m_mark->setFixedSize(kMarkSize, kMarkSize);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    if (m_onTap) setCursor(Qt::PointingHandCursor);
}

void CallFlow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), kRadius, kRadius);
}

void CallFlow::mousePressEvent(QMouseEvent* e)
{
    m_tap.press(e);
}

void CallFlow::mouseReleaseEvent(QMouseEvent* e)
{
    // The release goes to m_tap before the handler is tested, so a press is ended even on a card
    // without one.
    if (!m_tap.release(e, rect()) || !m_onTap) return;
    // The owner may drop the card from the callback.
    const OnTap onTap = m_onTap;
    const TKL::Ivr::IvrPreset preset = m_preset;
    onTap(preset);
}

} // namespace Tallik::CallFlow

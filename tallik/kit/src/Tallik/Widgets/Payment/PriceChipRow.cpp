#include "Tallik/Widgets/Payment/PriceChipRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace Tallik::Widgets {

PriceChipRow::PriceChipRow(const PaymentConfiguratorStyle& style, PriceChip::OnSelected onSelected, QWidget* parent)
    : QWidget(parent),
      m_style(style),
      m_onSelected(std::move(onSelected)),
      m_area(new QScrollArea(this)),
      m_content(new QWidget)
{
    setFixedHeight(m_style.px(PriceChip::kHeight));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(false);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->viewport()->installEventFilter(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_area->setWidget(m_content);
    m_content->setAutoFillBackground(false); // setWidget turns it on
}

void PriceChipRow::setChips(int64_t selected, int64_t last, int64_t first)
{
    auto* row = static_cast<QHBoxLayout*>(m_content->layout());
    // The chips of amounts that stay are kept (a press or the pointer on one stays); the others go
    // after the event, as a chip's own click may land here.
    std::vector<PriceChip*> kept;
    for (PriceChip* chip : m_chips) {
        const int64_t cents = chip->cents();
        if (cents >= first && cents <= last && (cents - first) % kStep == 0) {
            kept.push_back(chip);
            continue;
        }
        row->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    // The kept chips are one run of steps: the new ones go before and after it.
    std::vector<PriceChip*> chips;
    for (int64_t cents = first; cents <= last; cents += kStep) {
        if (!kept.empty() && cents >= kept.front()->cents() && cents <= kept.back()->cents()) {
            chips.push_back(kept[size_t((cents - kept.front()->cents()) / kStep)]);
            continue;
        }
        auto* chip = new PriceChip(cents, false, m_style, m_onSelected, m_content);
        row->insertWidget(int(chips.size()), chip);
        // At once, not on the layout's queued show: the row's size counts it now.
        if (m_content->isVisible()) chip->show();
        chips.push_back(chip);
    }
    m_chips = std::move(chips);
    setSelected(selected);
    row->activate();
    m_content->adjustSize();
}

void PriceChipRow::setSelected(int64_t cents)
{
    for (PriceChip* chip : m_chips) chip->setSelected(chip->cents() == cents);
}

void PriceChipRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_style.backgroundColor));
    const double r = m_style.scale(PriceChip::kRadius);
    p.drawRoundedRect(rect(), r, r);
}

bool PriceChipRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint d = wheel->angleDelta();
        QScrollBar* bar = m_area->horizontalScrollBar();
        bar->setValue(bar->value() - (d.x() != 0 ? d.x() : d.y()) / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Tallik::Widgets

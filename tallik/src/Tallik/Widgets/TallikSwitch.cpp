/*
 * Paints a switch from the value it was built with and passes the opposite value to the callback
 * on a left click. m_value does not change here, so the knob moves only when the owner builds a
 * new switch. The settings row puts a label beside such a switch and an optional hint below.
 */
#include "Tallik/Widgets/TallikSwitch.h"

#include "Tallik/Widgets/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

TallikSwitch::TallikSwitch(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent)
    : QWidget(parent), m_value(value), m_enabled(enabled), m_onChange(std::move(onChange))
{
    setFixedSize(kWidth, kHeight);
    if (m_onChange) setCursor(Qt::PointingHandCursor);
}

TallikSwitch* TallikSwitch::build(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent)
{
    return new TallikSwitch(value, std::move(onChange), enabled, parent);
}

QWidget* TallikSwitch::buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value, bool enabled,
                                     const QString& hint, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row is made without a parent; addLayout below hands it and its widgets to box.
    auto* row = new QHBoxLayout;
    auto* text = new QLabel(label);
    text->setWordWrap(true);
    QFont f = text->font();
    f.setPixelSize(16);
    text->setFont(f);
    text->setStyleSheet("color: " + KitColors::css(enabled ? KitColors::darkText : KitColors::grey));
    // The stretch gives the label all spare width, which holds the fixed-size switch at the row's
    // far end.
    row->addWidget(text, 1);
    auto* sw = build(value, std::move(onChange), enabled);
    sw->setObjectName("switch");
    row->addWidget(sw);
    column->addLayout(row);
    if (!hint.isEmpty()) {
        column->addSpacing(16);
        auto* h = new QLabel(hint);
        h->setObjectName("hint");
        h->setWordWrap(true);
        h->setFont(f);
        h->setStyleSheet("color: " + KitColors::css(KitColors::grey));
        column->addWidget(h);
    }
    return box;
}

void TallikSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled switch takes the divider colour at half opacity even when on, so the knob's place
    // alone shows its value.
    QColor track = QColor::fromRgba(m_enabled && m_value ? KitColors::accent : KitColors::divider);
    if (!m_enabled) track.setAlpha(0x80);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(rect(), kHeight / 2.0, kHeight / 2.0);
    const int knob = 24;
    // The knob keeps 2 pixels from either end: x is 44 - 2 - 24 = 18 when on and 2 when off.
    const int x = m_value ? kWidth - 2 - knob : 2;
    // The shadow goes first, one pixel right and down, so the knob then covers all but a thin edge
    // of it.
    p.setBrush(QColor(0, 0, 0, m_enabled ? 0x20 : 0x80));
    p.drawEllipse(QRect(x + 1, 3, knob, knob));
    p.setBrush(m_enabled ? QColor(Qt::white) : QColor::fromRgba(KitColors::lightGreyFill));
    p.drawEllipse(QRect(x, 2, knob, knob));
}

void TallikSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the switch does not toggle it.
    if (m_onChange && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        auto onChange = m_onChange; // the callback may rebuild and delete this switch
        onChange(!m_value);
        // No member may be touched after the callback, not even by the base handler.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Tallik::Widgets

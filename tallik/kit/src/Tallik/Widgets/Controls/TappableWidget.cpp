/*
 * Turns a left press and release, or a key on the focused widget, into one callback. TapState
 * remembers the press between the two mouse handlers, and m_keyFocus remembers how the focus came,
 * so that the ring follows Tab but not the mouse. A subclass that overrides paintEvent() must call
 * this one to get the ring.
 */
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace Tallik::Widgets {

TappableWidget::TappableWidget(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    if (m_onTap) setCursor(Qt::PointingHandCursor);
}

void TappableWidget::setOnTap(std::function<void()> onTap)
{
    // The press state is left alone, so a press begun before the swap ends in the new callback.
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TappableWidget::mousePressEvent(QMouseEvent* event)
{
    // The base ignores the press, and Qt then offers it to the parent.
    if (!m_onTap) return QWidget::mousePressEvent(event);
    m_tap.press(event);
    event->accept(); // so the release comes here
}

void TappableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // release() is asked first, so the press is cleared even when the callback has gone meanwhile.
    if (m_tap.release(event, rect()) && m_onTap) {
        auto onTap = m_onTap; // the tap may delete this widget
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TappableWidget::setTabbable(bool on)
{
    // StrongFocus also takes the focus on a click; m_keyFocus then stays false and no ring is
    // drawn.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TappableWidget::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    // Only its own focus: a key a focused child left alone is not a tap.
    if (hasFocus() && m_onTap && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        event->accept();
        auto onTap = m_onTap; // the tap may delete this widget
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TappableWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_keyFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void TappableWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) m_keyFocus = false;
    update();
}

void TappableWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!keyFocused()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(KitColors::accent), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1, half the 2-pixel pen, so the ring is not cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

} // namespace Tallik::Widgets

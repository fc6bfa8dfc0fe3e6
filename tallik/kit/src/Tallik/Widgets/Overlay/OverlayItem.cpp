/*
 * Owns one popup's content widget and turns its placement into a rectangle. measure stores the
 * content's size, align is the hook where a subclass works out its position, and geometry joins
 * the edges with the content's current size. measure has to come before an align that reads the
 * stored size.
 */
#include "Tallik/Widgets/Overlay/OverlayItem.h"

namespace Tallik::Widgets {

OverlayItem::OverlayItem(int64_t id, QWidget* widget, Flags flags, std::function<void()> onDispose)
    : onDispose(std::move(onDispose)), m_id(id), m_widget(widget), m_flags(flags)
{
    if (widget) widget->hide(); // shown by the layer once placed
}

OverlayItem::~OverlayItem()
{
    delete m_widget.data();
}

void OverlayItem::setWidget(QWidget* w)
{
    if (w == m_widget) return;
    delete m_widget.data();
    m_widget = w;
    if (w) w->hide();
    // An item that was never measured keeps its flag as it was; one measured before is measured
    // again for the new content.
    m_flags.needFixPos = m_flags.needFixPos || measured.isValid();
}

void OverlayItem::measure()
{
    if (!m_flags.needFixPos) return;
    if (m_widget) {
        measured = preferredSize(m_widget);
    }
    m_flags.needFixPos = false;
}

void OverlayItem::align(TKD::UiContext&) {}

QSize OverlayItem::contentSize() const
{
    // The measured size places the item; the content shows at its own size as it is now.
    if (m_widget) return preferredSize(m_widget);
    return measured.isValid() ? measured : QSize(0, 0);
}

QRect OverlayItem::geometry() const
{
    return rectOf(place);
}

QRect OverlayItem::rectOf(const Place& place) const
{
    const QSize s = contentSize();
    const int W = windowSize.width(), H = windowSize.height();
    double w = s.width();
    if (place.width)
        w = *place.width;
    else if (place.left && place.right)
        w = W - *place.right - *place.left;
    // With only right set the left edge is derived: a window 800 wide, right 50 and width 200 give
    // 550.
    double left = place.left ? *place.left : place.right ? W - *place.right - w : 0;
    double h = s.height();
    // A forced width can rewrap the content, so its height is asked for again at that width.
    if (place.width && m_widget && m_widget->hasHeightForWidth()) h = m_widget->heightForWidth(int(w));
    if (place.top && place.bottom) h = H - *place.bottom - *place.top;
    double top = place.top ? *place.top : place.bottom ? H - *place.bottom - h : 0;
    return QRectF(left, top, std::max(0.0, w), std::max(0.0, h)).toRect();
}

QSize OverlayItem::preferredSize(const QWidget* w)
{
    const_cast<QWidget*>(w)->ensurePolished();
    return w->sizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(0, 0));
}

void OverlayItem::fixupLeftTop(double& left, double& top, QSize window, QSize size)
{
    // At left 650, a width of 200 would end at 850 in a window of 800, so left becomes 590 and the
    // item ends at 790.
    if (left + size.width() > window.width()) left = window.width() - (size.width() + 10);
    if (top + size.height() > window.height()) top = window.height() - (size.height() + 10);
}

} // namespace Tallik::Widgets

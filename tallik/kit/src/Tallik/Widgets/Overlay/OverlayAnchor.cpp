/*
 * Turns a widget, or a rectangle it paints, into a rectangle in another widget's coordinates, or
 * none when that cannot be done.
 */
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"

namespace Tallik::Widgets {

std::optional<QRect> OverlayAnchor::rectIn(const QWidget* root) const
{
    if (!m_widget || !root || m_widget->window() != root->window()) return std::nullopt;
    QRect local = m_widget->rect();
    if (m_element) {
        const auto e = m_element();
        if (!e) return std::nullopt;
        local = *e;
    }
    // Going through global coordinates works whether or not root is an ancestor of the widget.
    const QPoint topLeft = root->mapFromGlobal(m_widget->mapToGlobal(local.topLeft()));
    return QRect(topLeft, local.size());
}

} // namespace Tallik::Widgets

#include "Tallik/Widgets/Overlay/OverlayAtPosition.h"

namespace Tallik::Widgets {

OverlayAtPosition::OverlayAtPosition(int64_t id, QPointF at, QWidget* widget)
    : OverlayItem(id, widget, Flags{}, nullptr), m_at(at)
{}

void OverlayAtPosition::align(TKD::UiContext&)
{
    double left = m_at.x(), top = m_at.y();
    fixupLeftTop(left, top, windowSize, measured);
    place = {left, top, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace Tallik::Widgets

#include "Tallik/Widgets/Persona/PersonaSelectorItem.h"

#include <algorithm>

namespace Tallik::Widgets {

PersonaSelectorItem::PersonaSelectorItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose,
                                         QWidget* content)
    : RelatedOverlayItem(id, std::move(anchor), content, Placement::custom, Flags{}, std::move(onDispose))
{}

void PersonaSelectorItem::alignRelated(QRect a)
{
    place = {double(a.x()), double(a.y() + a.height()), std::nullopt, std::nullopt, double(a.width())};
}

QRect PersonaSelectorItem::geometry() const
{
    const double top = place.top.value_or(0);
    const double room = std::max(0.0, windowSize.height() - top - kBottomRoom);
    const double h = std::min(double(measured.isValid() ? measured.height() : 0), room);
    return QRectF(place.left.value_or(0), top, place.width.value_or(0), h).toRect();
}

} // namespace Tallik::Widgets

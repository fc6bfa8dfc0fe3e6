/*
 * Paints blurred circles under a control and widens the effect's bounds to hold them.
 * boundingRectFor and draw derive offset, spread and blur from the same list, and must stay in
 * step or shadows get cut off.
 */
#include "Tallik/Widgets/Controls/CircleShadowEffect.h"

#include "Tallik/Widgets/Theme/BlurredShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Widgets {

CircleShadowEffect::CircleShadowEffect(std::vector<CircleShadow> shadows, QObject* parent)
    : QGraphicsEffect(parent), m_shadows(std::move(shadows))
{}

QRectF CircleShadowEffect::boundingRectFor(const QRectF& rect) const
{
    QRectF out = rect;
    for (const CircleShadow& s : m_shadows) {
        const std::array<int, 3> r = BlurredShadow::boxRadii(BlurredShadow::sigmaOf(s.blur));
        // The reach is the three blur radii, one spare pixel and the spread: radii 2, 2, 3 with
        // spread 1 give 9. A negative spread counts as 0.
        const qreal reach = r[0] + r[1] + r[2] + 1 + std::max<qreal>(s.spread, 0);
        out |= rect.translated(s.offset).adjusted(-reach, -reach, reach, reach);
    }
    return out;
}

void CircleShadowEffect::draw(QPainter* painter)
{
    const QRectF r = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const CircleShadow& s : m_shadows) {
        QPainterPath circle;
        circle.addEllipse(r.translated(s.offset).adjusted(-s.spread, -s.spread, s.spread, s.spread));
        BlurredShadow::fill(*painter, circle, s.color, BlurredShadow::sigmaOf(s.blur));
    }
    painter->restore();
    drawSource(painter);
}

} // namespace Tallik::Widgets

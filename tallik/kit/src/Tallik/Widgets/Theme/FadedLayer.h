#pragma once
// Tallik::Widgets::FadedLayer: what a paint function draws, as one layer at an opacity (the parts
// of the drawing do not show through each other): the look of an opacity effect without one. A
// graphics effect drawn inside another widget's effect (a dialog frame's shadow, a card's) shows
// what lies behind the outer widget, so a kit widget that may stand there fades itself this way.
#include <QtGlobal>

#include <functional>

class QPainter;
class QWidget;

namespace Tallik::Widgets::FadedLayer {

// Paints on p, over w's rectangle, at p's opacity times opacity: directly when that is 1, not
// at all when it is 0.
void paint(QPainter& p, const QWidget& w, qreal opacity, const std::function<void(QPainter&)>& draw);

} // namespace Tallik::Widgets::FadedLayer

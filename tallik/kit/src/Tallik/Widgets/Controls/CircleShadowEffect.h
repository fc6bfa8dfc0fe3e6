#pragma once
// Tallik::Widgets::CircleShadowEffect: the shadows of a round control, drawn under it and beyond its
// bounds: each a circle of the control's size moved by its offset, grown by its spread and blurred
// by its blur radius (BlurredShadow), in order, then the control itself.
#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>

#include <vector>

namespace Tallik::Widgets {

struct CircleShadow {
    QColor color;
    qreal blur = 0;
    qreal spread = 0;
    QPointF offset;
};

class CircleShadowEffect : public QGraphicsEffect {
public:
    explicit CircleShadowEffect(std::vector<CircleShadow> shadows, QObject* parent = nullptr);

    const std::vector<CircleShadow>& shadows() const { return m_shadows; }
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    std::vector<CircleShadow> m_shadows;
};

} // namespace Tallik::Widgets

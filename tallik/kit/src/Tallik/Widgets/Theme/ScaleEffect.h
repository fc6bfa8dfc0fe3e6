#pragma once
// Tallik::Widgets::ScaleEffect: draws its widget scaled about the widget's centre.
#include <QGraphicsEffect>

namespace Tallik::Widgets {

class ScaleEffect : public QGraphicsEffect {
public:
    explicit ScaleEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    void setScale(double scale);
    double scale() const { return m_scale; }

protected:
    void draw(QPainter* painter) override;

private:
    double m_scale = 1;
};

} // namespace Tallik::Widgets

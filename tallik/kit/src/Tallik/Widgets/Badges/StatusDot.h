#pragma once
// Tallik::Widgets::StatusDot: a filled circle of a diameter with a white border (a ninth of the
// diameter unless given), holding an optional control centred.
#include <QColor>
#include <QWidget>

namespace Tallik::Widgets {

class StatusDot : public QWidget {
public:
    StatusDot(QColor color, double diameter, QWidget* child = nullptr, double border = -1, QWidget* parent = nullptr);

    // The painter form: the dot filling rect (a square).
    static void paint(QPainter& p, const QRectF& rect, QColor color, double border = -1);

    QColor color() const { return m_color; }
    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_border;
};

} // namespace Tallik::Widgets

/*
 * Paints a disc in the ring colour and a smaller white disc over it. The two factory functions
 * differ in colour, white diameter and object name, and each returns a new widget without a
 * parent.
 */
#include "Tallik/Widgets/Lists/ListDotIndicator.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QPainter>
#include <QWidget>

namespace Tallik::Widgets {

namespace {

class Dot : public QWidget {
public:
    Dot(QRgb ring, double inner) : m_ring(ring), m_inner(inner)
    {
        setFixedSize(ListDotIndicator::kSize, ListDotIndicator::kSize);
        // Clicks reach the widget beneath the mark.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_ring));
        p.drawEllipse(QRectF(0, 0, ListDotIndicator::kSize, ListDotIndicator::kSize));
        p.setBrush(Qt::white);
        const double c = ListDotIndicator::kSize / 2.0;
        // This overload takes radii, hence the halving: an inner of 6 gives radius 3 around (7.5,
        // 7.5) and leaves a 4.5 px ring.
        p.drawEllipse(QPointF(c, c), m_inner / 2, m_inner / 2);
    }

private:
    QRgb m_ring;
    double m_inner;
};

} // namespace

QWidget* ListDotIndicator::selected()
{
    auto* d = new Dot(KitColors::accent, 6);
    d->setObjectName("dotSelected");
    return d;
}

QWidget* ListDotIndicator::deSelected()
{
    auto* d = new Dot(KitColors::lineGrey, 9);
    d->setObjectName("dotDeselected");
    return d;
}

} // namespace Tallik::Widgets

#pragma once
// Tallik::Chat::Messages::BoxElement: one child inside outer and inner space, on an optional
// rounded ground (each corner its own radius) with an optional soft shadow; shrinks to the child
// unless it fills the width, then places the child by its alignment.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>
#include <QMarginsF>

#include <functional>
#include <optional>

namespace Tallik::Chat::Messages {

struct Corners {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    static Corners all(double r) { return {r, r, r, r}; }
};

class BoxElement : public Elements::Element {
public:
    explicit BoxElement(std::unique_ptr<Element> child = nullptr);

    BoxElement& margin(QMarginsF m)
    {
        m_margin = m;
        return *this;
    }
    BoxElement& padding(QMarginsF p)
    {
        m_padding = p;
        return *this;
    }
    BoxElement& ground(QColor c, Corners corners = {})
    {
        m_ground = c;
        m_corners = corners;
        return *this;
    }
    // A shadow of colour c, blurred over blur px and spread px beyond the ground.
    BoxElement& shadow(QColor c, double blur, double spread)
    {
        m_shadow = c;
        m_blur = blur;
        m_spread = spread;
        return *this;
    }
    BoxElement& fillWidth(Qt::Alignment align = Qt::AlignLeft)
    {
        m_fill = true;
        m_align = align;
        return *this;
    }
    // Drawn over the ground, in the rectangle inside the margin.
    BoxElement& decoration(std::function<void(QPainter&, const QRectF&)> d)
    {
        m_decoration = std::move(d);
        return *this;
    }

    Element* child() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    QRectF groundRect() const;
    const std::optional<QColor>& groundColor() const { return m_ground; }

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

private:
    QMarginsF m_margin, m_padding;
    std::optional<QColor> m_ground;
    Corners m_corners;
    std::optional<QColor> m_shadow;
    double m_blur = 0, m_spread = 0;
    bool m_fill = false;
    Qt::Alignment m_align = Qt::AlignLeft;
    std::function<void(QPainter&, const QRectF&)> m_decoration;
};

} // namespace Tallik::Chat::Messages

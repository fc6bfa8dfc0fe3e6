#pragma once
// Tallik::Chat::Elements::Box: the base of the container elements (column, row, stack): lays
// its children out inside its padding, paints its background, the children (clipped to its
// rounded shape when asked) and its border. Subclasses place the children.
// Thread: the UI thread of its window.
#include "Tallik/Chat/Elements/BoxStyle.h"
#include "Tallik/Chat/Elements/Element.h"

namespace Tallik::Chat::Elements {

// How children sit across a box's main axis.
enum class CrossAlign { start, center, end, stretch };

class Box : public Element {
public:
    explicit Box(BoxStyle style = {}) : m_style(style) {}

    const BoxStyle& style() const { return m_style; }
    void setStyle(const BoxStyle& style) { m_style = style; }
    // The box takes the whole width it is given instead of shrinking to its children.
    void setFillWidth(bool fill) { m_fillWidth = fill; }
    bool fillWidth() const { return m_fillWidth; }

    QSizeF layout(double width) final;
    void paint(QPainter& painter) const override;

protected:
    // Places the children inside the content width; returns the content's size (children are
    // positioned relative to the content's top left; the padding is added afterwards).
    virtual QSizeF layoutContent(double contentWidth) = 0;

private:
    BoxStyle m_style;
    bool m_fillWidth = false;
};

} // namespace Tallik::Chat::Elements

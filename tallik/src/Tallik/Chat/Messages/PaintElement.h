#pragma once
// Tallik::Chat::Messages::PaintElement: a leaf of a fixed size drawn by a function (the
// emoji pictures, avatars, rules); a rule stretches to the width it gets.
#include "Tallik/Chat/Elements/Element.h"

#include <QColor>

#include <functional>

namespace Tallik::Chat::Messages {

class PaintElement : public Elements::Element {
public:
    using Painter = std::function<void(QPainter&, const QSizeF&)>;
    PaintElement(QSizeF size, Painter painter = nullptr, bool stretch = false);

    // A horizontal 1 px rule at y within a box of height h that takes the whole width.
    static std::unique_ptr<PaintElement> rule(double h, double y, QColor color);

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

private:
    QSizeF m_natural;
    Painter m_painter;
    bool m_stretch;
};

} // namespace Tallik::Chat::Messages

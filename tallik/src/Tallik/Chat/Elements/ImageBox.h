#pragma once
// Tallik::Chat::Elements::ImageBox: a picture sized from its metadata before its pixels arrive:
// the natural size scaled down (never up) to fit the width and the maximum size, keeping the
// aspect. Until setImage a placeholder colour fills it; the scaled pixels are kept per size.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

namespace Tallik::Chat::Elements {

class ImageBox : public Element {
public:
    static constexpr QRgb kPlaceholder = Widgets::KitColors::lightGreyFill;

    // natural: the picture's size from its metadata; maxSize bounds the drawn size (0: none).
    explicit ImageBox(QSizeF natural, QSizeF maxSize = {}, double radius = 0);

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    // The decoded picture (from another thread's decode, on the UI thread); repaints.
    void setImage(QImage image);
    bool hasImage() const { return !m_image.isNull(); }
    // The drawn size for a width.
    QSizeF fitted(double width) const;

private:
    QSizeF m_natural;
    QSizeF m_max;
    double m_radius;
    QImage m_image;
    mutable QPixmap m_scaled;
};

} // namespace Tallik::Chat::Elements

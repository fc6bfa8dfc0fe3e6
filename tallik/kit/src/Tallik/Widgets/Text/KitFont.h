#pragma once
// Tallik::Widgets::KitFont: the kit's text fonts by weight and pixel size (400 regular, 600
// semibold, 700 bold): Style::Fonts' family at that weight.
#include "Tallik/Style/Fonts.h"

#include <QFont>

namespace Tallik::Widgets::KitFont {

inline QFont of(int weight, int pixelSize)
{
    QFont f = Style::Fonts::font(Style::Fonts::Face::Regular, pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
inline QFont regular(int px)
{
    return Style::Fonts::font(Style::Fonts::Face::Regular, px);
}
inline QFont semibold(int px)
{
    return Style::Fonts::font(Style::Fonts::Face::Semibold, px);
}
inline QFont bold(int px)
{
    return Style::Fonts::font(Style::Fonts::Face::Bold, px);
}

} // namespace Tallik::Widgets::KitFont

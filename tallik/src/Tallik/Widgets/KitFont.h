#pragma once
// Tallik::Widgets::KitFont: the kit's text fonts by weight and pixel size (400 regular, 600
// semibold, 700 bold), in the asset family when it is registered, else the default family.
#include <QFont>
#include <QFontDatabase>

namespace Tallik::Widgets::KitFont {

inline constexpr const char* kFamily = "Source Sans Pro";

inline QFont of(int weight, int pixelSize)
{
    QFont f;
    if (QFontDatabase::families().contains(kFamily)) f.setFamily(kFamily);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setPixelSize(pixelSize);
    return f;
}
inline QFont regular(int px) { return of(400, px); }
inline QFont semibold(int px) { return of(600, px); }
inline QFont bold(int px) { return of(700, px); }

} // namespace Tallik::Widgets::KitFont

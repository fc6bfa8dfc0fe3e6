#pragma once
// Tallik::Widgets::KitColors: the kit's colours by role (ARGB); the UI takes its colours from here.
#include <QColor>

namespace Tallik::Widgets::KitColors {

inline constexpr QRgb accent = 0xFF3740F2;
inline constexpr QRgb darkText = 0xFF172B4D;
inline constexpr QRgb grey = 0xFF8993A4;
inline constexpr QRgb lineGrey = 0xFFD7D8DB;
inline constexpr QRgb divider = 0xFFC4C9D1;
inline constexpr QRgb lightAccent = 0xFFECF2FF;
inline constexpr QRgb lightGreyFill = 0xFFF3F4F6;
inline constexpr QRgb green = 0xFF38A727;
inline constexpr QRgb greenFill = 0xFFEDF9F3;
inline constexpr QRgb amber = 0xFFFFC12F;
inline constexpr QRgb red = 0xFFFF5F5F;
inline constexpr QRgb errorText = 0xFFC40000;
inline constexpr QRgb selectionBlue = 0xFF6897F0;
inline constexpr QRgb dimmedAccent = 0xFF8083F1;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb darkGrey = 0xFF4D4E50;
inline constexpr QRgb mutedGrey = 0xFF9E9E9E;
inline constexpr QRgb paleDivider = 0xFFDFE1E6;
inline constexpr QRgb borderGrey = 0xFFE4E5E7;
inline constexpr QRgb idleLine = 0xFFE7E9ED;
inline constexpr QRgb redFill = 0xFFFDEFEF;
inline constexpr QRgb orange = 0xFFF88517;
inline constexpr QRgb lightGreen = 0xFF56D280;
inline constexpr QRgb mint = 0xFF6BD6BB;
inline constexpr QRgb brightBlue = 0xFF2196F3;
inline constexpr QRgb cardBlue = 0xFF1434CB;
// Translucent roles: the popups' and dialogs' shadow, the default text selection, the cards' shadow.
inline constexpr QRgb shadow = 0x2E000000;
inline constexpr QRgb selectionGrey = 0x80808080;
inline constexpr QRgb cardShadow = 0x1917284D;

// A role's colour at alpha a (0-255).
inline constexpr QRgb withAlpha(QRgb c, int a)
{
    return (c & 0x00FFFFFFu) | (QRgb(a) << 24);
}

inline QString css(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexRgb);
}

} // namespace Tallik::Widgets::KitColors

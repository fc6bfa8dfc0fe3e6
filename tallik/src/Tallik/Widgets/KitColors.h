#pragma once
// Tallik::Widgets::KitColors: the kit's colours by role (ARGB).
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

inline QString css(QRgb c) { return QColor::fromRgba(c).name(QColor::HexRgb); }

} // namespace Tallik::Widgets::KitColors

#pragma once
// Tallik::Chat::Messages::MsgColors: the colours of the message items.
#include <QColor>

namespace Tallik::Chat::Messages::MsgColors {

inline constexpr QRgb accent = 0xFF3740F2;
inline constexpr QRgb text = 0xFF172B4D;
inline constexpr QRgb grey = 0xFF8993A4;
inline constexpr QRgb lightGrey = 0xFFC4C9D1;
inline constexpr QRgb error = 0xFFFF5F5F;
inline constexpr QRgb peerBubble = 0xFFF3F4F6;
inline constexpr QRgb ownBubble = 0xFFECF2FF;
inline constexpr QRgb ownDelivered = 0xFF56D280;
inline constexpr QRgb found = 0xFFEDF9F3;
inline constexpr QRgb unreadBar = 0xFFF3F4F6;

} // namespace Tallik::Chat::Messages::MsgColors


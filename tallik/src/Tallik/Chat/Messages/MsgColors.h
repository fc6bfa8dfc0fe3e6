#pragma once
// Tallik::Chat::Messages::MsgColors: the colours of the message items and the chat text key part
// codes of the texts they draw.
#include <QColor>

#include <cstdint>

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

namespace Tallik::Chat::Messages::MsgTextPart {

inline constexpr uint64_t headerTime = 0x0100000000000000ull;
inline constexpr uint64_t peerName = 0x0200000000000000ull;
inline constexpr uint64_t dayDivider = 0x0300000000000000ull;
inline constexpr uint64_t mainText = 0x0A00000000000000ull;
inline constexpr uint64_t quoteName = 0x0B00000000000000ull;
inline constexpr uint64_t altText = 0x0C00000000000000ull;

} // namespace Tallik::Chat::Messages::MsgTextPart

/*
 * Names the kit colours by their role in a message item, as compile-time QRgb values that other
 * constants can be built from.
 */
#pragma once
// Tallik::Chat::Messages::MsgColors: the colours of the message items.
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>

namespace Tallik::Chat::Messages::MsgColors {

inline constexpr QRgb accent = Widgets::KitColors::accent;
inline constexpr QRgb text = Widgets::KitColors::darkText;
inline constexpr QRgb grey = Widgets::KitColors::grey;
inline constexpr QRgb lightGrey = Widgets::KitColors::divider;
inline constexpr QRgb error = Widgets::KitColors::red;
inline constexpr QRgb peerBubble = Widgets::KitColors::lightGreyFill;
inline constexpr QRgb ownBubble = Widgets::KitColors::lightAccent;
inline constexpr QRgb ownDelivered = Widgets::KitColors::lightGreen;
inline constexpr QRgb found = Widgets::KitColors::greenFill;
// Shares lightGreyFill with peerBubble, so a change of that kit colour moves both; to part them,
// give one role another colour here.
inline constexpr QRgb unreadBar = Widgets::KitColors::lightGreyFill;

} // namespace Tallik::Chat::Messages::MsgColors

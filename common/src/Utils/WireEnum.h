#pragma once
// TK_WIRE_ENUM(E), written in the namespace of the enum class E whose numbers travel as its
// underlying integer (report maps, packets, stored values): toWire(e) gives the number, and a
// number compares with a named value directly (`state == CallState::Connected`).
#include <type_traits>

// clang-format off
#define TK_WIRE_ENUM(E)                                                                                          \
    constexpr std::underlying_type_t<E> toWire(E e) noexcept { return static_cast<std::underlying_type_t<E>>(e); } \
    constexpr bool operator==(std::underlying_type_t<E> wire, E e) noexcept { return wire == toWire(e); }
// clang-format on

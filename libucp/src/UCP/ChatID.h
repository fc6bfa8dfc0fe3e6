#pragma once
// UCP::ChatID: the 16-byte chat identifier as it travels in packets: two u64, little-endian in
// memory. The top four bits of the first word give the chat kind (0 = private chat, else a room);
// the zero identifier names no chat. A plain value, copied freely.
#include <compare>
#include <cstdint>

namespace UCP {

struct ChatID {
    uint64_t first = 0;
    uint64_t second = 0;

    constexpr bool isZero() const noexcept { return first == 0 && second == 0; }
    constexpr uint32_t kind() const noexcept { return static_cast<uint32_t>(first >> 60); }
    constexpr bool isPrivate() const noexcept { return kind() == 0; }

    friend constexpr bool operator==(const ChatID&, const ChatID&) = default;
    friend constexpr auto operator<=>(const ChatID&, const ChatID&) = default;
};

static_assert(sizeof(ChatID) == 16);

} // namespace UCP

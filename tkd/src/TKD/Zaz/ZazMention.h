#pragma once
// TKD::Zaz::Mention: a user mentioned in a message text, at start for length (UTF-8 bytes of the text).
#include <cstdint>

namespace TKD::Zaz {

struct Mention {
    uint64_t uid = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    bool operator==(const Mention&) const = default;
};

} // namespace TKD::Zaz

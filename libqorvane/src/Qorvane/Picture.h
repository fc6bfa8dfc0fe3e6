#pragma once
// Qorvane::Picture: a view of 32-bit pixels with a stride in bytes; owns nothing.
#include <cstdint>

namespace Qorvane {

struct Picture {
    const uint8_t* pixels = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace Qorvane

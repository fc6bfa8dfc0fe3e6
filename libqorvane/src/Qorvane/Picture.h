#pragma once
// Qorvane::Picture: a view of 32-bit pixels with a stride in bytes; owns nothing. An opaque picture's
// alpha bytes mean nothing: every pixel is opaque.
#include <cstdint>

namespace Qorvane {

struct Picture {
    const uint8_t* pixels = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false;
};

} // namespace Qorvane

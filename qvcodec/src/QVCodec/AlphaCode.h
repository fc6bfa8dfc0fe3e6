#pragma once
// QVCodec::AlphaCode: the two-bit code that opens a tile's opacity: all transparent, all opaque, runs
// of transparent and opaque pixels against the row above, or one bit per pixel.
#include "Utils/WireEnum.h"

#include <cstdint>

namespace QVCodec {

enum class AlphaCode : uint32_t { Transparent = 0, Opaque = 1, Runs = 2, Mask = 3 };

TK_WIRE_ENUM(AlphaCode)

} // namespace QVCodec

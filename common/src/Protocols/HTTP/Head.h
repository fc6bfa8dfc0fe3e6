#pragma once
// The end of an HTTP head: the blank line after its lines (CR, LF, CR LF or LF CR endings).
#include <cstdint>

namespace Protocols::HTTP {

// Bytes of the head including its closing blank line, or 0 when the data holds no whole head.
uint32_t headLength(const void* data, uint32_t size);

} // namespace Protocols::HTTP

#pragma once
// The end of an HTTP head: the blank line after its lines (CR, LF, CR LF or LF CR endings).
#include <cstdint>

namespace Protocols::HTTP {

// Bytes of the head including its closing blank line, or 0 when the data holds no whole head.
uint32_t headLength(const void* data, uint32_t size);

// headLength from position `from` on, where no head end began before `from`. `at` is set to the
// line end that ends the head or, without a whole head (0 returned), to the first position that a
// later call with more data must look at again.
uint32_t headLengthFrom(const void* data, uint32_t size, uint32_t from, uint32_t& at);

} // namespace Protocols::HTTP

#pragma once
// QVCodec::CoeffCoder: one 4x4 block of quantised coefficients on the wire: the coefficient token,
// trailing-one signs, CAVLC levels, total_zeros and run_before. Coefficients are in raster order;
// the wire carries them in zig-zag order. Pure functions.
#include "QVCodec/PictureTools.h"
#include "QVCodec/RMBitStream.h"
#include "QVCodec/WMBitStream.h"

namespace QVCodec::CoeffCoder {

// Level magnitudes coded in a 12-bit escape are clamped to this.
inline constexpr int32_t kMaxEscapeLevel = 2063;

// Writes the block; levels beyond what the escapes carry are clamped in place first, so the
// caller's reconstruction uses what the decoder will see.
void write(WMBitStream& out, Block4& coefficients);
// Reads one block; throws on a short or malformed block.
Block4 read(RMBitStream& in);

} // namespace QVCodec::CoeffCoder

// Arbitrary bytes through the GIF block walk that bounds what the picture decoder may hold (the
// decoder itself is uninstrumented: this is the check that runs before it). It must never read
// outside the bytes, and it counts at most one frame per ten bytes (a descriptor's least).
#include "FuzzLog.h"
#include "TKD/Nic/GifScan.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // An exact-size copy, so that reading one byte past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    const TKD::Nic::GifScan scan = TKD::Nic::GifScan::of(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (!scan.gif && (scan.frames || scan.complete || scan.width || scan.height)) std::abort();
    if (scan.frames > size / 10) std::abort();
    if (scan.width > 0xFFFF || scan.height > 0xFFFF) std::abort();
    return 0;
}

// Feeds arbitrary bytes to the picture view's decoder, once at a target a third of the source
// (the view's usual case) and once at the source size, under the sanitizers: it must never read
// outside the bytes it is given; a failure gives no picture and a reason.
#include "FuzzLog.h"
#include "TKD/Nic/NICDecode.h"

#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    QImageReader::setAllocationLimit(64);
    // An exact-size copy, so that reading one byte past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* in = bytes.empty() ? nullptr : bytes.data();
    const std::function<QSize(QSize)> targets[] = {
        [](QSize s) { return QSize(std::max(1, s.width() / 3), std::max(1, s.height() / 3)); },
        [](QSize s) { return s; },
    };
    for (const auto& target : targets) {
        const TKD::Nic::NICDecoded out = TKD::Nic::decodeAtTarget(in, bytes.size(), target);
        if (!out.ok() && out.error.isEmpty()) std::abort();
    }
    return 0;
}

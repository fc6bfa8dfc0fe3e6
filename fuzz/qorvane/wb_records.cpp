// Whiteboard item records as a presenter receives them: a run of records (2-byte length, then the
// record) applied to one stroke, which is then drawn onto a small picture and measured.
#include "FuzzLog.h"
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/Path.h"

#include "Exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    WhiteBoard::Path path(1, 1, 0, 0, 0xFF000000u, 0);
    size_t at = 0;
    while (size - at >= 2) {
        const size_t n = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        try {
            path.readPayload(data + at, n);
        } catch (const Exception&) {}
        at += n;
    }
    if (path.points.size() != path.version || path.version > WhiteBoard::Path::kMaxPoints) std::abort();
    WhiteBoard::Image img(64, 48, 0xFFFFFFFFu);
    WhiteBoard::Graphics g(img, false);
    path.draw(g, {0, 0});
    static_cast<void>(path.distance(10, 10));
    return 0;
}

// Whiteboard item records as a presenter receives them: a run of records (a user byte, a 2-byte
// length, the record), applied to one stroke and to the presenter's painter; the stroke is then
// drawn onto a small picture and measured, and the painter cleared and the clear undone (which
// gives the users' arrows back).
#include "FuzzLog.h"
#include "WhiteBoard/LocalPainter.h"
#include "WhiteBoard/Path.h"

#include "Exception.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    WhiteBoard::Path path(1, 1, 0, 0, 0xFF000000u, 0);
    WhiteBoard::LocalPainter painter(1, 100, 64, 48, 0xFFFFFFFFu);
    size_t at = 0;
    while (size - at >= 3) {
        const uint32_t user = data[at] % 4;
        const size_t n = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        at += 3;
        try {
            path.readPayload(data + at, n);
        } catch (const Exception&) {}
        try {
            painter.onRemoteData(user, data + at, n);
        } catch (const Exception&) {}
        at += n;
    }
    if (path.points.size() != path.version || path.version > WhiteBoard::Path::kMaxPoints) std::abort();
    WhiteBoard::LocalPainter canvas(1, 1, 64, 48, 0xFFFFFFFFu);
    path.draw(canvas, {0, 0});
    static_cast<void>(path.distance(10, 10));
    WhiteBoard::LocalPainter::Nearest n{5, 5, 100, 1000000};
    painter.findNearest(n);
    WhiteBoard::State s;
    while (painter.takeChangedUser(s) != 0) {}
    painter.clearAll();
    painter.undo();
    painter.dellAllArrows();
    return 0;
}

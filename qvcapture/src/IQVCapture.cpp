#include "IQVCapture.h"

namespace QVCapture {

OutputGeometry IQVCapture::outputGeometry(const MonitorsList::Monitor& m) const
{
    OutputGeometry g;
    g.srcWidth = g.width = static_cast<uint32_t>(m.right - m.left);
    g.srcHeight = g.height = static_cast<uint32_t>(m.bottom - m.top);
    if (scaleTo96Dpi) {
        const uint32_t a = (m.dpiX + m.dpiY) / 2;
        if (a != 96 && a != 0) {
            g.dpi = a;
            g.width = g.srcWidth * 96 / a;
            g.height = g.srcHeight * 96 / a;
        }
    }
    return g;
}

} // namespace QVCapture

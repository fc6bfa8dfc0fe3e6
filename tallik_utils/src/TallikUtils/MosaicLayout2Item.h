#pragma once

#include <QRectF>

namespace TallikUtils {

// The rectangle of one picture of a mosaic, from the mosaic's top-left corner.
struct MosaicLayout2Item {
    QRectF rect;

    static MosaicLayout2Item fromLTWH(double left, double top, double width, double height)
    {
        return {QRectF(left, top, width, height)};
    }
};

} // namespace TallikUtils

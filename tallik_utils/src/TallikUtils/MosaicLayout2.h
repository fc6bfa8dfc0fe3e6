#pragma once

#include "TallikUtils/MosaicLayout2Item.h"

#include <QSizeF>

#include <vector>

namespace TallikUtils {

// The pictures of one message as a mosaic inside a box: never enlarged, shrunk to fit, 1 pixel apart.
class MosaicLayout2 {
public:
    // One rectangle per natural size, in their order; sizes must not be empty.
    static MosaicLayout2 layout(QSizeF box, const std::vector<QSizeF>& naturalSizes);

    // The row counts of five or more pictures: e = floor(sqrt(n)), rows of e first, then e + 1.
    static std::vector<int> rowCounts(int n);

    QSizeF size;
    std::vector<MosaicLayout2Item> items;
};

} // namespace TallikUtils

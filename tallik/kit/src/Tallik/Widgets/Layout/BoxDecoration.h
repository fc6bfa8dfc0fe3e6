#pragma once
// Tallik::Widgets::BoxDecoration: the look of a box that RoundBox draws: its fill, the radius of
// its corners and its shadows (colour, blur, offset; no spread).
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QColor>

#include <vector>

namespace Tallik::Widgets {

struct BoxDecoration {
    QColor fill;
    qreal radius = 0;
    std::vector<RoundBox::Shadow> shadows;
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Chat::Elements::Spinner: the indeterminate ring (a ProgressRing without a value).
#include "Tallik/Chat/Elements/ProgressRing.h"

namespace Tallik::Chat::Elements {

class Spinner : public ProgressRing {
public:
    Spinner(TKD::UiContext& ctx, double diameter, double stroke, QColor color)
        : ProgressRing(ctx, diameter, stroke, color)
    {}
};

} // namespace Tallik::Chat::Elements

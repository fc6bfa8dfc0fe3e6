#pragma once
// Tallik::Chat::Elements::Spinner: the indeterminate ring (a ProgressRing without a value); key
// keeps its turn across rebuilds of its owner.
#include "Tallik/Chat/Elements/ProgressRing.h"

namespace Tallik::Chat::Elements {

class Spinner : public ProgressRing {
public:
    Spinner(TKD::UiContext& ctx, double diameter, double stroke, QColor color, std::shared_ptr<Key> key = nullptr)
        : ProgressRing(ctx, diameter, stroke, color, std::nullopt, Qt::transparent, std::move(key))
    {}
};

} // namespace Tallik::Chat::Elements

#pragma once
// Tallik::Chat::Elements::GrowingProgressRing: the kit's GrowingCircularProgressIndicator as an
// element: an arc of 5 % + 95 % of the value (stroke size / 16) that keeps turning until the value
// is 1, where it stands still as a full ring. Its turn lives in a Key that its owner keeps across
// rebuilds, so a ring made again for the same progress goes on from where the last one stood.
#include "Tallik/Chat/Elements/ProgressRing.h"

#include <memory>

namespace Tallik::Chat::Elements {

class GrowingProgressRing : public ProgressRing {
public:
    GrowingProgressRing(TKD::UiContext& ctx, double size, std::optional<double> value, QColor color,
                        std::shared_ptr<Key> key = nullptr);

    Widgets::CircularProgressPainter painter() const override;

protected:
    bool animates() const override { return value() != 1.0; }
};

} // namespace Tallik::Chat::Elements

#include "Tallik/Chat/Elements/GrowingProgressRing.h"

#include "Tallik/Widgets/Progress/GrowingCircularProgressIndicator.h"

namespace Tallik::Chat::Elements {

using Widgets::GrowingCircularProgressIndicator;

GrowingProgressRing::GrowingProgressRing(TKD::UiContext& ctx, double size, std::optional<double> value, QColor color,
                                         std::shared_ptr<Key> key)
    : ProgressRing(ctx, size, size / 16, std::move(color), GrowingCircularProgressIndicator::clampValue(value),
                   Qt::transparent, std::move(key))
{}

Widgets::CircularProgressPainter GrowingProgressRing::painter() const
{
    const uint64_t ms = elapsedMs();
    return GrowingCircularProgressIndicator::painterAt(Widgets::CircularProgressPainter::positionAt(int64_t(ms)),
                                                       diameter(), value(), color());
}

} // namespace Tallik::Chat::Elements

/*
 * Wraps a child in a box that animates its height from an earlier state.
 */
#include "Tallik/Meetings/AnimatedShow.h"

#include "Tallik/Widgets/Layout/AnimatedHeightBox.h"

#include <QWidget>

namespace Tallik::Meetings {

QWidget* AnimatedShow::build(QWidget* child, bool shown, std::optional<bool> was)
{
    const bool from = was.value_or(shown);
    auto* section = new Widgets::AnimatedHeightBox(child, kDurationMs);
    child->setVisible(from);
    // Without an earlier state both are equal, and nothing travels.
    if (from != shown) section->setContentVisibleWhenShown(shown);
    return section;
}

} // namespace Tallik::Meetings

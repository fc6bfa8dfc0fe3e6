#pragma once
// Tallik::Widgets::PanelTitleType: the look of a panel's title row.
#include <QString>

namespace Tallik::Widgets {

enum class PanelTitleType { withArrowRight, withChevronRight, noArrow, noTitle };

// "PanelTitleType." and the member's name.
QString toString(PanelTitleType type);

} // namespace Tallik::Widgets

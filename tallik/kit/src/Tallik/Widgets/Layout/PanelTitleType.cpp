/*
 * Turns a title type into its qualified name through a switch without a default; a value outside
 * the enumerators leaves the switch and gives an empty string.
 */
#include "Tallik/Widgets/Layout/PanelTitleType.h"

namespace Tallik::Widgets {

QString toString(PanelTitleType type)
{
    switch (type) {
    case PanelTitleType::withArrowRight: return QStringLiteral("PanelTitleType.withArrowRight");
    case PanelTitleType::withChevronRight: return QStringLiteral("PanelTitleType.withChevronRight");
    case PanelTitleType::noArrow: return QStringLiteral("PanelTitleType.noArrow");
    case PanelTitleType::noTitle: return QStringLiteral("PanelTitleType.noTitle");
    }
    return {};
}

} // namespace Tallik::Widgets

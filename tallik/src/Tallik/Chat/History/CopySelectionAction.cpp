/*
 * Runs the region's copyOverride when one is set and its copySelection() otherwise, never both.
 */
#include "Tallik/Chat/History/CopySelectionAction.h"

#include "Tallik/Chat/History/ChatSelectableRegion.h"

namespace Tallik::Chat::History {

void CopySelectionAction::invoke() const
{
    if (m_region.copyOverride) {
        m_region.copyOverride();
        return;
    }
    m_region.copySelection();
}

} // namespace Tallik::Chat::History

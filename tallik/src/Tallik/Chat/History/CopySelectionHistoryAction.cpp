/*
 * Chooses between the field's own copy and the selection region's, which is looked up through the
 * context at each call.
 */
#include "Tallik/Chat/History/CopySelectionHistoryAction.h"

#include "Tallik/Chat/History/ChatSelectableRegion.h"

namespace Tallik::Chat::History {

bool CopySelectionHistoryAction::isEnabled(bool callingEnabled) const
{
    return callingEnabled || ChatSelectableRegion::isHaveSelectedContent(*m_ctx);
}

void CopySelectionHistoryAction::invoke(bool callingEnabled, const std::function<void()>& calling) const
{
    if (callingEnabled && calling)
        calling();
    else
        ChatSelectableRegion::copySelectedContenet(*m_ctx);
}

std::function<void()> CopySelectionHistoryAction::fallback() const
{
    // The function holds the context pointer, not this, so it may outlive the action but not the
    // context.
    TKD::UiContext* ctx = m_ctx;
    return [ctx] { ChatSelectableRegion::copySelectedContenet(*ctx); };
}

} // namespace Tallik::Chat::History

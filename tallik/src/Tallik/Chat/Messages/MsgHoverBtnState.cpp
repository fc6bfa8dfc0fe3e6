/*
 * Turns pointer enter and leave into rebuilds, skipping repeats; with no buttons registered only
 * the flag changes, and the next buttons read it when constructed.
 */
#include "Tallik/Chat/Messages/MsgHoverBtnState.h"

#include "Tallik/Chat/Messages/MsgHoverBtn.h"

namespace Tallik::Chat::Messages {

void MsgHoverBtnState::showButtons()
{
    if (buttonsShown) return;
    buttonsShown = true;
    rebuildButtons();
}

void MsgHoverBtnState::hideButtons()
{
    if (!buttonsShown) return;
    buttonsShown = false;
    rebuildButtons();
}

void MsgHoverBtnState::rebuildButtons()
{
    if (m_buttons) m_buttons->rebuild();
}

} // namespace Tallik::Chat::Messages

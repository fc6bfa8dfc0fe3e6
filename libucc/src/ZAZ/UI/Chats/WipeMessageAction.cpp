/*
 * Asks the chat to wipe the message with the given time stamp and leaves the queue on success.
 */
#include "ZAZ/UI/Chats/WipeMessageAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

WipeMessageAction::WipeMessageAction(AChat* chat, uint64_t messageTS)
    : ChatAction(chat, "WipeMessage"), messageTS(messageTS)
{}

WipeMessageAction::~WipeMessageAction() = default;

void WipeMessageAction::exec(ZAZ::BaseChat& chat)
{
    track(chat.wipeMessage(messageTS), &WipeMessageAction::onProgress);
}

void WipeMessageAction::onProgress(ZAZ::ProgressStatus& result)
{
    if (!m_chat) return;
    // If succeeded returns false, this method does not remove the action from the chat's queue.
    if (succeeded(result, "ZAZ::UI::WipeMessageAction fail")) m_chat->removeAction(this);
}

} // namespace ZAZ::UI

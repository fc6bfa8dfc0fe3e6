#include "ZAZ/UI/Chats/MRSAction.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ::UI {

MRSAction::MRSAction(AChat* chat, uint64_t mark) : ChatAction(chat, "MRSAction"), mark(mark) {}

MRSAction::~MRSAction() = default;

void MRSAction::setMRS(uint64_t value) noexcept
{
    mark = value;
}

void MRSAction::exec(ZAZ::BaseChat& chat)
{
    LOG_DBG("ZAZ::UI::MRSAction[%p] send %u.%u", static_cast<void*>(this), static_cast<uint32_t>(mark >> 32),
            static_cast<uint32_t>(mark));
    // No reply: the messages manager ends the action when the server echoes the mark.
    chat.sendReadStatus(mark);
}

void MRSAction::detach()
{
    if (m_chat) m_chat->messages().clearMRSAction(this);
    ChatAction::detach();
}

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::AChat: one chat of a persona on the UI side. This base keeps the chat id, the title and
// the pinned bit; messages, actions and calls are filled in by the chats stage. Counted; UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class AChat : public RefObj {
public:
    using Ptr = RefObj::Ptr<AChat>;

    explicit AChat(const ZAZ::UserChatID& chat) : m_chat(chat) {}

    // Pins or unpins; nothing when the bit already has that value; with send the change goes to the
    // server (filled in by the chats stage).
    virtual void pin(bool pinned, bool send)
    {
        (void)send;
        m_pinned = pinned;
    }
    virtual const std::string& title() const { return m_title; }

    const ZAZ::UserChatID& chatId() const noexcept { return m_chat; }
    bool isPinned() const noexcept { return m_pinned; }

protected:
    ZAZ::UserChatID m_chat;
    std::string m_title;
    bool m_pinned = false;
};

} // namespace ZAZ::UI

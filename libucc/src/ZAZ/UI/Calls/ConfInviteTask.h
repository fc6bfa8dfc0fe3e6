/*
 * Carries an invitation to its chat: the constructor takes the chat's key from it, and
 * ui_exec4Chat delivers it later.
 */
#pragma once
// ZAZ::UI::ConfInviteTask: a conference invitation received in the chat.
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChatTask.h"

namespace ZAZ::UI {

class ConfInviteTask : public AChatTask {
public:
    explicit ConfInviteTask(ZAZ::ConfInvite* invite) : AChatTask("ConfInvite"), m_invite(invite)
    {
        // Without an invitation m_chat stays as the base set it.
        if (invite) m_chat = invite->key;
    }

    ZAZ::ConfInvite* invite() const noexcept { return m_invite.get(); }

    void ui_exec4Chat(NetClient& netClient, AChat& chat) override;

private:
    RefObj::Ptr<ZAZ::ConfInvite> m_invite;
};

} // namespace ZAZ::UI

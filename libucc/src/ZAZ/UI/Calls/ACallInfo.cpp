/*
 * Mirrors a conference invitation and exchanges the user's call state as message user data.
 * setInvite copies the invitation's fields, updateUserCallState sends callState out, and
 * applyMUDText parses a received text and hands the value to applyMUD. Both directions write
 * announcedState, and once it is Joined neither of them changes it.
 */
#include "ZAZ/UI/Calls/ACallInfo.h"

#include "Log/Log.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/NCPlugin.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/MessageUserDataText.h"


namespace ZAZ::UI {

std::atomic<uint32_t> ACallInfo::s_live{0};

namespace {

// Gives the getters a string that outlives the call, so they can return a reference when no
// invitation is set.
const std::string& empty()
{
    static const std::string none;
    return none;
}

} // namespace

ACallInfo::ACallInfo()
{
    s_live.fetch_add(1);
    LOG_MA1("ZAZ::UI::ACallInfo[%p]::ACallInfo()", static_cast<void*>(this));
}

// Delegates to the default constructor, so the object is counted in s_live once.
ACallInfo::ACallInfo(ZAZ::ConfInvite* invite) : ACallInfo()
{
    setInvite(invite);
}

ACallInfo::~ACallInfo()
{
    s_live.fetch_sub(1);
    LOG_MA1("ZAZ::UI::ACallInfo[%p]::~ACallInfo()", static_cast<void*>(this));
}

void ACallInfo::setInvite(ZAZ::ConfInvite* invite)
{
    // Must come first, since the getters below read m_invite. With a null invitation they give 0
    // and an empty string.
    m_invite = RefObj::Ptr<ZAZ::ConfInvite>(invite);
    callId = inviteCallId();
    name = inviteName();
    messageStamp = messageId();
}

const std::string& ACallInfo::inviteName() const noexcept
{
    return m_invite ? m_invite->textOne : empty();
}

const std::string& ACallInfo::inviteJSON() const noexcept
{
    return m_invite ? m_invite->textTwo : empty();
}

void ACallInfo::updateUserCallState(AChat* chat)
{
    const void* self = this;
    if (announcedState == ZAZ::ConfInvite::Joined) {
        LOG_DBG("ZAZ::UI::ACallInfo[%p] MUD is joined for chat %p", self, static_cast<void*>(chat));
        return;
    }
    if (callState == ZAZ::ConfInvite::Unknown) {
        LOG_DBG("ZAZ::UI::ACallInfo[%p] user call state unknown for chat %p", self, static_cast<void*>(chat));
        return;
    }
    // The message id addresses the user data. Without one nothing is sent and announcedState stays
    // as it was, so a later call can still announce the state.
    if (messageId() == 0) {
        LOG_PNC("UCS::UI need update call state to %i for chat %p, but message id is zero", callState,
                static_cast<void*>(chat));
        return;
    }
    announcedState = callState;
    LOG_DBG("ZAZ::UI::ACallInfo[%p] set user call state to %i for chat %p", self, callState, static_cast<void*>(chat));
    const std::string text = MessageUserDataText::callState(static_cast<uint32_t>(callState));
    if (m_sendMUD) m_sendMUD(chat, messageId(), text);
}

void ACallInfo::applyMUDText(AChat* chat, Utils::StrSlice text)
{
    uint32_t value = 0;
    if (MessageUserDataText::readCallState(text, value) != MessageUserDataText::Result::Ok) return;
    applyMUD(chat, value);
}

void ACallInfo::applyMUD(AChat* chat, uint32_t value)
{
    const void* self = this;
    if (value == 0) {
        LOG_PNC("ZAZ::UI::ACallInfo[%p] ignore unknown MUD value", self);
        return;
    }
    if (announcedState == ZAZ::ConfInvite::Joined) {
        LOG_DBG("ZAZ::UI::ACallInfo[%p] ignore MUD value for joined call", self);
        return;
    }
    LOG_DBG("ZAZ::UI::ACallInfo[%p] set MUD value to %i", self, static_cast<int>(value));
    announcedState = static_cast<int32_t>(value);
    // Without a chat the value is still recorded, but neither the chat nor the plug-in is told.
    if (!chat) return;
    // A chat's call info is an MRXCallInfo; the chat shows the new state, then the plug-in hears of it.
    if (auto* call = dynamic_cast<MRXCallInfo*>(this)) chat->onCallUpdated(call);
    if (m_plugin) m_plugin->onChatCallChanged(chat, this);
}

} // namespace ZAZ::UI

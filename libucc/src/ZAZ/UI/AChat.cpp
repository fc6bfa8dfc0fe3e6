#include "ZAZ/UI/AChat.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/AChatInfo.h"
#include "ZAZ/UI/AChat_Timer.h"
#include "ZAZ/UI/AGuest.h"
#include "ZAZ/UI/AGuestInfo.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/APersona.h"
#include "ZAZ/UI/AUser.h"
#include "ZAZ/UI/ChatAction.h"
#include "ZAZ/UI/MRXCallInfo.h"
#include "ZAZ/UI/MessageInfo.h"
#include "ZAZ/UI/NetClient.h"
#include "ZAZ/UI/SendMessageRequest.h"

namespace ZAZ::UI {

std::atomic<uint32_t> AChat::s_liveChats{0};

AChat::AChat(AChatInfo* info, APersona* owner) : m_owner(owner), m_info(info), m_chat(info->chatId())
{
    s_liveChats.fetch_add(1, std::memory_order_acq_rel);
}

AChat::AChat(const ZAZ::UserChatID& chat) : m_chat(chat)
{
    s_liveChats.fetch_add(1, std::memory_order_acq_rel);
}

AChat::~AChat()
{
    s_liveChats.fetch_sub(1, std::memory_order_acq_rel);
}

void AChat::rebuildMembers() {}

AMember* AChat::createMember(AUser* user)
{
    return new AMember(user);
}

AGuest* AChat::createGuest(AGuestInfo* info)
{
    return new AGuest(info);
}

AMessage* AChat::createMessage(const MessageInfo& info)
{
    return new AMessage(info);
}

MRXCallInfo* AChat::createCallInfo(ZAZ::ConfInvite* invite)
{
    return new MRXCallInfo(invite);
}

void AChat::applyChatInfo(AChatInfo*) {}
void AChat::onMemberAdded(AMember*, uint32_t) {}
void AChat::onMemberRemoved(AMember*) {}
void AChat::onMemberTyping(AMember*) {}
void AChat::onMemberUpload(AMember*, const AMember::UploadInfo&) {}
void AChat::onMemberMRSChanged(AMember*) {}
void AChat::onMemberJoinedChanged(AMember*) {}
void AChat::onReadMarkChanged() {}
void AChat::onChanged() {}
void AChat::onGuestAdded(AGuest*) {}
void AChat::onGuestUpdated(AGuest*) {}
void AChat::onGuestRemoved(AGuest*) {}
void AChat::onStarted() {}
void AChat::onResolved() {}
void AChat::onBlocked() {}
void AChat::onHistoryFailed(uint32_t, const std::string&) {}
void AChat::onHistoryLoaded(uint32_t) {}
void AChat::onInfoChanged() {}

void AChat::onProfileChanged()
{
    onInfoChanged();
}

void AChat::onPinnedChanged() {}
void AChat::onActiveChanged() {}
void AChat::onMessageAdded(AMessage*, bool) {}

void AChat::onMessageSent(AMessage* message, uint64_t)
{
    onMessageChanged(message, 1);
}

void AChat::onMessageChanged(AMessage*, uint32_t) {}
void AChat::onMessageRemoved(AMessage*) {}
void AChat::onStartCallFailed(MRXCallInfo*, uint32_t, const std::string&) {}
void AChat::onCallStarted(MRXCallInfo*, const ZAZ::ChatID&) {}
void AChat::onCallUpdated(MRXCallInfo*) {}
void AChat::onCallFinished(MRXCallInfo*) {}
void AChat::onMemberCallState(uint64_t, uint32_t) {}
void AChat::onDropped() {}
void AChat::dump(std::string&) const {}

std::string AChat::displayName() const
{
    return title();
}

AMessage* AChat::sendMessage(const std::string&, AMessage*, const std::string&)
{
    return nullptr;
}

AMessage* AChat::sendMessageEx(SendMessageRequest&)
{
    return nullptr;
}

void AChat::editMessage(AMessage*, const std::string&, const MessageMentions&) {}
void AChat::deleteMessage(AMessage*) {}
void AChat::wipeMessage(uint64_t) {}

bool AChat::setMsgEmoji(AMessage*, uint32_t)
{
    return false;
}

void AChat::setMsgMUD(uint64_t, const std::string&) {}
void AChat::startTyping(uint32_t) {}

bool AChat::pin(bool, bool)
{
    return isPinned();
}

void AChat::setMuted(bool, bool) {}
void AChat::setDraftFlag(bool) {}
void AChat::setVisible(bool) {}
void AChat::editChatProfile(const std::string&, const std::string&) {}
void AChat::addMember(uint64_t, bool) {}
void AChat::kickMember(uint64_t) {}
void AChat::leave() {}
void AChat::shareHistory(uint64_t) {}
void AChat::remove() {}

MRXCallInfo* AChat::startCall(MRXCallInfo*)
{
    return nullptr;
}

void AChat::transferCall() {}
void AChat::setCallState(uint32_t) {}
void AChat::setSessionAttr(const std::string&) {}
void AChat::onUIDraw() {}

uint64_t AChat::peerUID() const noexcept
{
    return 0;
}

bool AChat::isMember(uint64_t) const
{
    return false;
}

bool AChat::isSelfMember() const
{
    return false;
}

bool AChat::canShareHistory(uint64_t) const
{
    return false;
}

bool AChat::isMuted() const
{
    return false;
}

bool AChat::isPinned() const
{
    return false;
}

bool AChat::isPrivate() const noexcept
{
    return m_chat.chatId.chatType() == ZAZ::ChatID::Private;
}

void AChat::getLRMMembers(uint64_t, std::vector<uint64_t>&) const {}
void AChat::getReadMembers(uint64_t, std::vector<uint64_t>&) const {}

const std::string& AChat::title() const
{
    static const std::string empty;
    return m_info ? m_info->data.title : empty;
}

bool AChat::touch(uint64_t)
{
    return false;
}

void AChat::resumeActions() {}
void AChat::resync() {}
void AChat::onClientDisconnected() {}
void AChat::onCloseReceived() {}
void AChat::onNotification(const ZAZ::ChatNotification&) {}
void AChat::onConfInvite(ZAZ::ConfInvite*) {}
void AChat::setActive(bool) {}
void AChat::onMemberJoined(uint64_t, uint64_t) {}
void AChat::onGuestLeave(AGuestInfo*) {}
void AChat::updateGuest(AGuestInfo*) {}
void AChat::onMemberMRS(uint64_t, const ZAZ::MRSInfo&) {}
void AChat::onLiveMessage(AMessage*) {}
void AChat::assignMissingLRM(AMessage*) {}
void AChat::moveLRMFrom(AMessage*) {}
void AChat::moveLRMDown() {}

void AChat::queueAction(ChatAction* action)
{
    if (action) action->release();
}

void AChat::removeAction(ChatAction*) {}
void AChat::runActionIfOpen(ChatAction*) {}

ChatAction* AChat::findAction(const char*) const
{
    return nullptr;
}

void AChat::sendNotification(const std::string&) {}

bool AChat::sendTypingIfDue()
{
    return false;
}

void AChat::startTimer() {}
void AChat::setCall(MRXCallInfo*) {}
void AChat::callStarted(MRXCallInfo*, const ZAZ::ChatID&) {}
void AChat::callUpdated(MRXCallInfo*) {}
void AChat::callFinished(MRXCallInfo*) {}
void AChat::updateNumberChangedMessage() {}
void AChat::syncFavoriteUser() {}

bool AChat::tryOpen()
{
    return false;
}

void AChat::open(bool) {}
void AChat::startChat() {}
void AChat::onOpenResult(ZAZ::ProgressStatus&) {}
void AChat::onStartResult(ZAZ::ProgressStatus&) {}

bool AChat::onTimerTick()
{
    return false;
}

} // namespace ZAZ::UI

#include "ZAZ/UI/AChat.h"

#include "Log/Log.h"
#include "Utils/Format.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/Client.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/AChatInfo.h"
#include "ZAZ/UI/AChat_Timer.h"
#include "ZAZ/UI/AChatsList.h"
#include "ZAZ/UI/AClient.h"
#include "ZAZ/UI/AGuest.h"
#include "ZAZ/UI/AGuestInfo.h"
#include "ZAZ/UI/AMessage.h"
#include "ZAZ/UI/APersona.h"
#include "ZAZ/UI/AUser.h"
#include "ZAZ/UI/AUsersList.h"
#include "ZAZ/UI/AttachmentUploader.h"
#include "ZAZ/UI/ChatAction.h"
#include "ZAZ/UI/ChatNotificationText.h"
#include "ZAZ/UI/ConfigChatAction.h"
#include "ZAZ/UI/EditMessageRequest.h"
#include "ZAZ/UI/F1RequestTracker.h"
#include "ZAZ/UI/FavoritesMgr.h"
#include "ZAZ/UI/JoinChatAction.h"
#include "ZAZ/UI/KickChatMemberAction.h"
#include "ZAZ/UI/LeaveChatAction.h"
#include "ZAZ/UI/MRXCallInfo.h"
#include "ZAZ/UI/MUDAction.h"
#include "ZAZ/UI/MessageInfo.h"
#include "ZAZ/UI/MessageUserDataText.h"
#include "ZAZ/UI/NetClient.h"
#include "ZAZ/UI/PhoneCallPlugin.h"
#include "ZAZ/UI/RenameChatAction.h"
#include "ZAZ/UI/RequestTrackersMap.h"
#include "ZAZ/UI/SendMessageRequest.h"
#include "ZAZ/UI/SendNotificationAction.h"
#include "ZAZ/UI/ShareHistoryAction.h"
#include "ZAZ/UI/StartCallAction.h"
#include "ZAZ/UI/SyncCallAction.h"
#include "ZAZ/UI/TransactionAction.h"
#include "ZAZ/UI/TransferCallAction.h"
#include "ZAZ/UI/UpdateChatAction.h"
#include "ZAZ/UI/WipeMessageAction.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace ZAZ::UI {

namespace {

unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}

uint32_t hi(uint64_t ts)
{
    return static_cast<uint32_t>(ts >> 32);
}

uint32_t lo(uint64_t ts)
{
    return static_cast<uint32_t>(ts);
}

// Open error of a blocked private chat.
constexpr uint32_t kBlockedError = 0x800008;
// Role bits of the user flags and the administrator value in them.
constexpr uint32_t kRoleMask = 0x300;
constexpr uint32_t kAdminRole = 0x100;
// Most messages a reload after a history share asks for.
constexpr uint32_t kMaxReload = 1000;

template <class T>
void linkTail(T*& head, T*& tail, T* item)
{
    item->prev = tail;
    item->next = nullptr;
    if (tail)
        tail->next = item;
    else
        head = item;
    tail = item;
}

template <class T>
void unlinkItem(T*& head, T*& tail, T* item)
{
    if (item->prev)
        item->prev->next = item->next;
    else
        head = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        tail = item->prev;
    item->prev = item->next = nullptr;
}

} // namespace

std::atomic<uint32_t> AChat::s_liveChats{0};

AChat::AChat(AChatInfo* info, APersona* owner)
    : m_owner(owner), m_netClient(owner ? owner->netClient() : nullptr), m_info(info), m_chat(info->chatId())
{
    s_liveChats.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::AChat[%p]::AChat(%u, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), info->seq(),
            ZAZ_CHAT_ARGS(m_chat));
    if (info->chatKind() == ZAZ::ChatID::Private) {
        const ZAZ::ChatID& id = m_chat.chatId;
        m_peer = id.first == m_chat.user ? id.second : id.first;
    }
    if (info->creationFlags & LocalCreated) m_flags |= LocalCreated;
}

AChat::AChat(const ZAZ::UserChatID& chat) : m_chat(chat)
{
    s_liveChats.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::AChat[%p]::AChat(0, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
}

AChat::~AChat()
{
    LOG_MA1("ZAZ::UI::AChat[%p]::~AChat(%u, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), m_info ? m_info->seq() : 0,
            ZAZ_CHAT_ARGS(m_chat));
    if (m_timer) {
        m_timer->detach();
        m_timer->stop();
        m_timer = nullptr;
    }
    m_call = nullptr;
    while (AMember* m = m_membersHead) {
        unlinkItem(m_membersHead, m_membersTail, m);
        m->release();
    }
    while (AGuest* g = m_guestsHead) {
        unlinkItem(m_guestsHead, m_guestsTail, g);
        g->release();
    }
    m_startCallAction = m_syncCallAction = nullptr;
    while (ChatAction* a = m_actionsHead) {
        unlinkItem(m_actionsHead, m_actionsTail, a);
        a->detach();
        a->release();
    }
    m_numberChangedMessage = nullptr;
    m_info = nullptr;
    m_netClient = nullptr;
    s_liveChats.fetch_sub(1, std::memory_order_acq_rel);
    m_shareWait.clear();
    m_opened.reset();
}

// --- Helpers

uint32_t AChat::nowSeconds() const
{
    return m_netClient ? static_cast<uint32_t>(m_netClient->clock().nowMs() / 1000) : 0;
}

bool AChat::ownerReady() const
{
    return m_owner && m_owner->isReady();
}

bool AChat::hasServerId() const noexcept
{
    return !m_chat.chatId.isZero();
}

uint8_t AChat::channel() const
{
    return m_owner && m_owner->hasChannel() ? static_cast<uint8_t>(m_owner->channel()) : 0;
}

BaseChatsList* AChat::ownerList() const
{
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    return client ? client->chatsListFor(m_chat) : nullptr;
}

AMember* AChat::findMember(uint64_t userId) const
{
    for (AMember* m = m_membersHead; m; m = m->next)
        if (m->userId() == userId) return m;
    return nullptr;
}

AGuest* AChat::findGuest(uint64_t userId) const
{
    for (AGuest* g = m_guestsHead; g; g = g->next)
        if (g->userId() == userId) return g;
    return nullptr;
}

AUser* AChat::needUser(uint64_t userId) const
{
    AUsersList* users = m_owner ? m_owner->usersList() : nullptr;
    return users ? users->findUser(userId, AUsersList::Create) : nullptr;
}

void AChat::giveOwnMRS(const ZAZ::MRSInfo& status)
{
    if (m_messages.applyMRS(status)) onReadMarkChanged();
}

void AChat::appendMember(AMember* member)
{
    linkTail(m_membersHead, m_membersTail, member);
    if (member->lrm())
        m_flags &= ~MissingLRM;
    else
        m_flags |= MissingLRM;
}

AMember* AChat::addMemberFromEntry(uint64_t userId, const ChatEntry::Member& entry)
{
    AUser* user = needUser(userId);
    if (!user) {
        LOG_PNC("ZAZ::UI::AChat member with UID %llu not found", ull(userId));
        return nullptr;
    }
    AMember* member = createMember(user);
    member->readStatus = ZAZ::MRSInfo{entry.readStatus, entry.second};
    member->joined = entry.joined;
    member->placeLRM(*this);
    appendMember(member);
    return member;
}

// --- Factories and list building

void AChat::rebuildMembers()
{
    if (!m_info) return;
    giveOwnMRS(m_info->ownMRS());
    for (const auto& [uid, entry] : m_info->data.members) {
        if (!addMemberFromEntry(uid, entry)) continue;
        if (uid == ownUid()) giveOwnMRS(ZAZ::MRSInfo{entry.readStatus, entry.second});
    }
    for (const auto& [uid, guestInfo] : m_info->data.guests) {
        AGuest* guest = createGuest(guestInfo.get());
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
    }
    if ((m_flags & LocalCreated) && hasServerId() && m_netClient && m_netClient->isConnected())
        m_netClient->requestResolveChat(m_chat, true);
    if (isTextChat()) updateNumberChangedMessage();
}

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

MRXCallInfo* AChat::createCallInfo(const ZAZ::ConfInvite& invite)
{
    return new MRXCallInfo(invite);
}

void AChat::applyChatInfo(AChatInfo* newer)
{
    if (!newer || !m_info) return;
    AChatInfo& own = *m_info;
    ChatEntry& copy = newer->data;

    if (m_messages.applyMRS(newer->ownMRS())) onReadMarkChanged();
    if (copy.lastNumber != own.data.lastNumber || copy.lastNumberOTT != own.data.lastNumberOTT) {
        own.data.lastNumber = copy.lastNumber;
        own.data.lastNumberOTT = copy.lastNumberOTT;
        updateNumberChangedMessage();
    }
    own.data.version = copy.version;
    {
        ChatProfile profile = own.profile();
        if (profile.assign(newer->profile())) {
            own.data.title = profile.title;
            own.description = profile.description;
            own.data.appMeta = profile.appMeta;
            onProfileChanged();
        }
    }
    if (copy.hubId != own.data.hubId) {
        own.data.hubId = copy.hubId;
        onChanged();
    }
    if (newer->isPinned() != own.isPinned()) {
        LOG_DBG("ZAZ::UI " ZAZ_CHAT_FMT " sync favorite flag to %i", ZAZ_CHAT_ARGS(m_chat), newer->isPinned() ? 1 : 0);
        own.appFlags = (own.appFlags & ~1u) | (newer->appFlags & 1u);
        onPinnedChanged();
        if (BaseChatsList* list = ownerList()) list->resort(true);
    }
    syncFavoriteUser();
    if (copy.userFlags != own.data.userFlags) {
        own.data.userFlags = copy.userFlags;
        onChanged();
    }
    if ((own.data.globalFlags & 1) && !(copy.globalFlags & 1)) {
        own.data.globalFlags &= ~1u;
        LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " on demand removed, place this chat", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        if (BaseChatsList* list = ownerList()) list->placeChat(this, true);
    }

    // Members: removed, updated, then added.
    for (AMember* m = m_membersHead; m;) {
        AMember* next = m->next;
        const uint64_t uid = m->userId();
        auto it = copy.members.find(uid);
        if (it == copy.members.end()) {
            own.data.members.erase(uid);
            unlinkItem(m_membersHead, m_membersTail, m);
            onMemberRemoved(m);
            m->release();
        } else {
            const ZAZ::MRSInfo status{it->second.readStatus, it->second.second};
            if (status.newerThan(m->readStatus)) {
                ChatEntry::Member& held = own.data.members[uid];
                held.readStatus = status.mark;
                held.second = status.time;
                held.joined = it->second.joined;
                m->readStatus = status;
                m->placeLRM(*this);
                onMemberMRSChanged(m);
                if (uid == ownUid()) giveOwnMRS(status);
            }
            if (it->second.joined < m->joined) {
                m->joined = it->second.joined;
                onMemberJoinedChanged(m);
            }
            copy.members.erase(it);
        }
        m = next;
    }
    for (const auto& [uid, entry] : copy.members) {
        AMember* member = addMemberFromEntry(uid, entry);
        if (!member) continue;
        own.data.members[uid] = entry;
        onMemberAdded(member, 0);
        if (uid == ownUid()) giveOwnMRS(member->readStatus);
        if (m_shareWait.erase(uid) == 0) continue;
        AMember* me = findMember(ownUid());
        if (!isPrivate() && !isChannel() && me && me->joined < member->joined) {
            LOG_DBG("ZAZ::UI share history for added member %llu by wait list entry in chat" ZAZ_CHAT_FMT, ull(uid),
                    ZAZ_CHAT_ARGS(m_chat));
            shareHistory(uid);
        } else {
            LOG_DBG("ZAZ::UI unable share history for added member %llu from wait list in chat" ZAZ_CHAT_FMT,
                    ull(uid), ZAZ_CHAT_ARGS(m_chat));
        }
    }
    copy.members.clear();

    // Guests: removed, then added (a kept guest keeps its info).
    for (AGuest* g = m_guestsHead; g;) {
        AGuest* next = g->next;
        auto it = copy.guests.find(g->userId());
        if (it == copy.guests.end()) {
            own.removeGuestInfo(g->userId());
            own.data.guests.erase(g->userId());
            unlinkItem(m_guestsHead, m_guestsTail, g);
            onGuestRemoved(g);
            g->release();
        } else {
            copy.guests.erase(it);
        }
        g = next;
    }
    for (auto& [uid, guestInfo] : copy.guests) {
        AGuest* guest = createGuest(guestInfo.get());
        own.data.guests[uid] = guestInfo;
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
    }
    copy.guests.clear();

    if (isOpen() && !isSelfMember()) {
        LOG_INF("ZAZ::AChat[%p] %c:%llX:%llX user leave opened chat, close the chat", static_cast<void*>(this),
                m_chat.chatId.logKind(), ull(m_chat.chatId.first), ull(m_chat.chatId.second));
        m_opened.reset();
    }
    if (!own.isResolved() && newer->isResolved()) {
        own.setResolved(true);
        onResolved();
        if (m_actionsHead) open(true);
    }
}

// --- Events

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

void AChat::onResolved()
{
    LOG_DBG("AChat[%p] [%c:%llX:%llX] was resolved", static_cast<void*>(this), m_chat.chatId.logKind(),
            ull(m_chat.chatId.first), ull(m_chat.chatId.second));
}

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

void AChat::onMessageSent(AMessage* message, uint64_t formerTS)
{
    LOG_EVT("ZAZ::UI::onMessageSent(%u.%u, %u,%u)", hi(formerTS), lo(formerTS), hi(message->sentTS),
            lo(message->sentTS));
    onMessageChanged(message, 1);
}

void AChat::onMessageChanged(AMessage*, uint32_t) {}
void AChat::onMessageRemoved(AMessage*) {}

void AChat::onStartCallFailed(MRXCallInfo*, uint32_t code, const std::string& text)
{
    LOG_FLT("ZAZ::UI::AChat start call failed, error %u: %s", code, text.c_str());
}

void AChat::onCallStarted(MRXCallInfo*, const ZAZ::ChatID&) {}
void AChat::onCallUpdated(MRXCallInfo*) {}
void AChat::onCallFinished(MRXCallInfo*) {}
void AChat::onMemberCallState(uint64_t, uint32_t) {}
void AChat::onDropped() {}

void AChat::dump(std::string& text) const
{
    if (m_info) m_info->dump(text);
}

std::string AChat::displayName() const
{
    return title();
}

// --- Sending and editing messages

AMessage* AChat::sendMessage(const std::string& text, AMessage* quoted, const std::string& quoteText)
{
    SendMessageRequest request;
    request.text = text;
    if (quoted) request.setQuoted(quoted, quoteText);
    return sendMessageEx(request);
}

AMessage* AChat::sendMessageEx(SendMessageRequest& request)
{
    m_typingDeadline = 0;
    MessageInfo info(this, AMessage::Message, 0, 0);
    info.request = &request;
    info.sender = ownUid();
    info.peer = request.peer;
    info.peerGuestId = request.peerGuestId;
    info.appMeta = request.appMeta;
    info.mentions = request.mentions;
    const bool attachments = !request.attachments.empty();
    AMessage* message = m_messages.addPendingMessage(info, !attachments);
    if (!message) return nullptr;
    request.message.reset(message);
    if (attachments) {
        auto* action = new TransactionAction(this, message, request.notifyUploads);
        if (AttachmentUploader* uploader = createUploader(action, request)) {
            if (m_netClient) m_netClient->addUploader(uploader);
            uploader->release();
        }
        queueAction(action);
    }
    return message;
}

AttachmentUploader* AChat::createUploader(TransactionAction*, SendMessageRequest&)
{
    return nullptr;
}

void AChat::editMessage(AMessage* message, const std::string& text, const MessageMentions& mentions)
{
    if (!message) return;
    EditMessageRequest request(message);
    request.text = text;
    request.mentions = mentions;
    m_messages.editMessage(request);
}

void AChat::deleteMessage(AMessage* message)
{
    if (message) m_messages.deleteMessage(message);
}

void AChat::wipeMessage(uint64_t messageTS)
{
    if (AMessage* m = m_messages.history().findByTS(messageTS))
        m->flags |= AMessage::Wiped;
    else
        LOG_WRN("ZAZ::UI message %llu not found for wipe", ull(messageTS));
    queueAction(new WipeMessageAction(this, messageTS));
}

bool AChat::setMsgEmoji(AMessage* message, uint32_t code)
{
    if (!message) return false;
    queueAction(new SendNotificationAction(this, ChatNotificationText::msgEmoji(message->sentTS, code), true));
    return message->setEmoji(ownUid(), code);
}

void AChat::setMsgMUD(uint64_t messageTS, const std::string& userData)
{
    queueAction(new MUDAction(this, messageTS, userData));
}

// --- Pin, mute, draft, visibility

bool AChat::pin(bool flag, bool notify)
{
    if (!m_info || isPinned() == flag) return isPinned();
    m_info->appFlags = flag ? (m_info->appFlags | 1u) : (m_info->appFlags & ~1u);
    postResort();
    if (m_netClient) FavoritesMgr::setFavorite(m_netClient.get(), m_chat.chatId, flag);
    if (notify) onPinnedChanged();
    syncFavoriteUser();
    return flag;
}

void AChat::postResort()
{
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!client) return;
    NetClient::Ptr nc(m_netClient);
    const ZAZ::UserChatID key = m_chat;
    client->postToUISync([nc, key] {
        AClient* c = nc->client();
        if (BaseChatsList* list = c ? c->chatsListFor(key) : nullptr) list->resort(true);
    });
}

void AChat::syncFavoriteUser()
{
    if (!isPrivate()) return;
    AUsersList* users = m_owner ? m_owner->usersList() : nullptr;
    AUser* user = users ? users->findUser(m_peer, AUsersList::Known) : nullptr;
    if (!user) {
        LOG_WRN("ZAZ::UI::AChat[%p] user %llu not found for favorites PChat", static_cast<void*>(this), ull(m_peer));
        return;
    }
    user->setFavorite(isPinned(), true);
}

void AChat::setMuted(bool flag, bool notify)
{
    LOG_DBG("ZAZ::AChat[%p]::setMuted(%s)", static_cast<void*>(this), flag ? "ON" : "OFF");
    if (m_info) m_info->data.userFlags = flag ? (m_info->data.userFlags | 1u) : (m_info->data.userFlags & ~1u);
    auto* action = static_cast<ConfigChatAction*>(findAction("ConfigChatAction"));
    const bool created = action == nullptr;
    if (created) action = new ConfigChatAction(this, flag);
    action->muted = flag;
    if (notify) onChanged();
    if (created) queueAction(action);
}

void AChat::setDraftFlag(bool flag)
{
    if (flag)
        m_flags |= Draft;
    else
        m_flags &= ~Draft;
    if (BaseChatsList* list = ownerList()) list->reposition(this);
}

void AChat::setVisible(bool flag)
{
    if (flag)
        m_flags |= Visible;
    else
        m_flags &= ~Visible;
}

// --- Profile and membership

void AChat::editChatProfile(const std::string& title, const std::string& description)
{
    if (isPrivate() || !m_info) {
        LOG_PNC("ZAZ::UI::AChat can't set chat profile for private chat");
        return;
    }
    const bool titleChanged = m_info->data.title != title;
    m_info->data.title = title;
    ChatProfile profile = m_info->profile();
    if (profile.update(description, std::string())) {
        m_info->description = profile.description;
        m_info->data.appMeta = profile.buildAppMeta();
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " profile changed", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
        queueAction(new UpdateChatAction(this, title, m_info->data.appMeta));
    } else if (titleChanged) {
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " only title changed in profile", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        queueAction(new RenameChatAction(this, title));
    } else {
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " profile unchanged", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    }
}

void AChat::addMember(uint64_t userId, bool share)
{
    if (isPrivate()) {
        LOG_PNC("Can't add member to private chat");
        return;
    }
    LOG_EVT("ZAZ::UI try add member %llu to chat " ZAZ_CHAT_FMT " share history: %i", ull(userId),
            ZAZ_CHAT_ARGS(m_chat), share ? 1 : 0);
    queueAction(new JoinChatAction(this, userId));
    if (!share) return;
    if (canShareHistory(userId))
        shareHistory(userId);
    else
        m_shareWait.insert(userId);
}

void AChat::kickMember(uint64_t userId)
{
    LOG_DBG("ZAZ::UI::AChat[%p] kick user %llu from chat " ZAZ_CHAT_FMT " ....", static_cast<void*>(this), ull(userId),
            ZAZ_CHAT_ARGS(m_chat));
    if (isPrivate()) {
        LOG_PNC("Can't kick member from private chat");
        return;
    }
    queueAction(new KickChatMemberAction(this, userId));
}

void AChat::leave()
{
    if (isPrivate()) {
        LOG_PNC("Can't leave from private chat");
        return;
    }
    queueAction(new LeaveChatAction(this));
}

void AChat::shareHistory(uint64_t userId)
{
    if (isPrivate()) {
        LOG_PNC("Can't share history in private chat");
        return;
    }
    queueAction(new ShareHistoryAction(this, userId));
}

void AChat::remove()
{
    if (isPinned()) {
        m_info->appFlags &= ~1u;
        postResort();
        if (m_netClient) FavoritesMgr::setFavorite(m_netClient.get(), m_chat.chatId, false);
        syncFavoriteUser();
    }
    m_flags |= Removing;
    if (!m_netClient) return;
    NetClient::Ptr nc(m_netClient);
    const ZAZ::UserChatID key = m_chat;
    m_netClient->postToIO([nc, key] { nc->io_dropChat(key); });
}

void AChat::onUIDraw()
{
    if (!m_netClient) return;
    NetClient::Ptr nc(m_netClient);
    const ZAZ::UserChatID key = m_chat;
    m_netClient->postToIO([nc, key] { nc->setActiveChat(key); });
}

// --- Queries

uint64_t AChat::peerUID() const noexcept
{
    return m_peer;
}

bool AChat::isMember(uint64_t userId) const
{
    return m_info && m_info->data.members.count(userId) != 0;
}

bool AChat::isSelfMember() const
{
    return isMember(ownUid());
}

bool AChat::canShareHistory(uint64_t userId) const
{
    if (isPrivate() || isChannel() || !m_info) return false;
    const auto& members = m_info->data.members;
    auto me = members.find(ownUid());
    auto other = members.find(userId);
    return me != members.end() && other != members.end() && me->second.joined < other->second.joined;
}

bool AChat::isMuted() const
{
    return m_info && (m_info->data.userFlags & 1) != 0;
}

bool AChat::isPinned() const
{
    return m_info && m_info->isPinned();
}

bool AChat::isPrivate() const noexcept
{
    return m_chat.chatId.chatType() == ZAZ::ChatID::Private;
}

bool AChat::isChannel() const noexcept
{
    return m_chat.chatId.chatType() == ZAZ::ChatID::Channel;
}

bool AChat::isTextChat() const noexcept
{
    return isPrivate() && peerKind() == 1;
}

uint64_t AChat::activityTime() const noexcept
{
    return m_info ? m_info->activityTime : 0;
}

void AChat::getLRMMembers(uint64_t ts, std::vector<uint64_t>& list) const
{
    const AMessage* message = m_messages.history().findByTS(ts);
    const uint64_t sender = message ? message->sender : 0;
    for (AMember* m = m_membersHead; m; m = m->next) {
        const uint64_t uid = m->userId();
        if (uid == ownUid() || uid == sender || !m->lrm()) continue;
        if (m->lrm()->sentTS == ts) list.push_back(uid);
    }
}

void AChat::getReadMembers(uint64_t ts, std::vector<uint64_t>& list) const
{
    for (AMember* m = m_membersHead; m; m = m->next) {
        const uint64_t uid = m->userId();
        if (uid != ownUid() && m->lrm() && m->lrm()->sentTS >= ts) list.push_back(uid);
    }
}

const std::string& AChat::title() const
{
    static const std::string empty;
    return m_info ? m_info->data.title : empty;
}

// --- Entries of lists, tasks, actions and the messages manager

bool AChat::touch(uint64_t time)
{
    if (!m_info || !m_info->touch(time)) return false;
    m_flags &= ~Removing;
    return true;
}

void AChat::resumeActions()
{
    if (m_actionsHead) open(true);
}

void AChat::resync()
{
    const bool needResolve = !m_info || !m_info->isResolved() || m_messages.hasUnread();
    if (needResolve && m_netClient) m_netClient->requestResolveChat(m_chat, true);
    if (m_flags & Removing) {
        remove();
    } else if (!hasServerId()) {
        startChat();
    } else {
        if (m_actionsHead) open(true);
        if (m_call) {
            LOG_EVT("ZAZ::UI::AChat[%p] sync call [%s] ...", static_cast<void*>(this), m_call->name.c_str());
            open(true);
            if (m_call->callState == ZAZ::ConfInvite::Joined) setCallState(ZAZ::ConfInvite::Joined);
        }
    }
    m_messages.resync();
    if (hasServerId() && m_info && !m_info->isResolved() && m_netClient) m_netClient->requestResolveChat(m_chat, true);
}

void AChat::onClientDisconnected()
{
    m_opened.reset();
    m_flags &= ~Active;
    if (m_flags & OpenPending) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " client disconected with pending open request",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
        m_flags &= ~OpenPending;
    }
    if (m_call) {
        if (m_call->callState == ZAZ::ConfInvite::Joined) {
            m_call->setActive(false);
            m_call->setMatchByName(true);
        } else {
            dropCall();
        }
    }
    if (ChatAction* sync = m_syncCallAction) {
        m_syncCallAction = nullptr;
        sync->rearm();
        sync->detach();
        unlinkItem(m_actionsHead, m_actionsTail, sync);
        sync->release();
    }
    for (ChatAction* a = m_actionsHead; a;) {
        ChatAction* next = a->next;
        if (!a->rearm()) {
            if (a == m_startCallAction) m_startCallAction = nullptr;
            unlinkItem(m_actionsHead, m_actionsTail, a);
            a->detach();
            a->release();
        }
        a = next;
    }
}

void AChat::onCloseReceived()
{
    LOG_DBG("AChat[%p]::onCloseReceived()", static_cast<void*>(this));
    if (m_netClient && m_netClient->session()) m_netClient->session()->forgetChat(m_chat);
    m_opened.reset();
    if (m_actionsHead) open(true);
}

void AChat::setActive(bool flag)
{
    if (flag != hasFlag(Active)) {
        if (flag)
            m_flags |= Active;
        else
            m_flags &= ~Active;
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " active set to %i", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat),
                flag ? 1 : 0);
        onActiveChanged();
    } else {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " active already is %i", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat), flag ? 1 : 0);
    }
}

void AChat::onMemberJoined(uint64_t userId, uint64_t joined)
{
    AMember* member = findMember(userId);
    if (!member) return;
    if (joined < member->joined) {
        LOG_DBG("ZAZ::UI joined value for member %llu updated to %llu in chat " ZAZ_CHAT_FMT, ull(userId), ull(joined),
                ZAZ_CHAT_ARGS(m_chat));
        member->joined = joined;
        if (m_info) m_info->data.members[userId].joined = joined;
    }
    const bool own = userId == ownUid();
    if (own) {
        LOG_INF("ZAZ::UI on history shared for me in chat " ZAZ_CHAT_FMT " will reaload messages", ZAZ_CHAT_ARGS(m_chat));
        m_messages.resetPaging();
    }
    onMemberJoinedChanged(member);
    if (own && m_messages.requested() == 0) m_messages.loadHistory(std::min(m_messages.count() + 50u, kMaxReload));
}

void AChat::onGuestLeave(AGuestInfo* guest)
{
    if (!guest) return;
    if (m_info && m_info->removeGuestInfo(guest->userId)) {
        if (AGuest* g = findGuest(guest->userId)) {
            unlinkItem(m_guestsHead, m_guestsTail, g);
            onGuestRemoved(g);
            g->release();
        }
        return;
    }
    LOG_WRN("ZAZ::AChat[%p] guest %llu not found", static_cast<void*>(this), ull(guest->userId));
}

void AChat::updateGuest(AGuestInfo* info)
{
    if (!info || !m_info) return;
    if (!m_info->findGuestInfo(info->userId)) {
        AGuest* guest = createGuest(info);
        m_info->addGuestInfo(info);
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
        return;
    }
    m_info->data.guests[info->userId].reset(info);
    if (AGuest* guest = findGuest(info->userId)) {
        guest->setInfo(info);
        onGuestUpdated(guest);
    }
}

void AChat::onMemberMRS(uint64_t userId, const ZAZ::MRSInfo& status)
{
    if (AMember* member = findMember(userId)) {
        if (member->readStatus.mark < status.mark) {
            LOG_DBG("ZAZ::UI::AChat[%p] member %llu set MRS to %u.%u (have %u.%u)", static_cast<void*>(this),
                    ull(userId), hi(status.mark), lo(status.mark), hi(member->readStatus.mark),
                    lo(member->readStatus.mark));
            member->readStatus = status;
            member->placeLRM(*this);
            onMemberMRSChanged(member);
        } else if (member->readStatus.mark > status.mark) {
            LOG_DBG("ZAZ::UI::AChat[%p] member %llu ignore MRS %u.%u (have %u.%u)", static_cast<void*>(this),
                    ull(userId), hi(status.mark), lo(status.mark), hi(member->readStatus.mark),
                    lo(member->readStatus.mark));
        }
    } else if (userId != ownUid()) {
        LOG_WRN("ZAZ::UI::AChat[%p] member %llu not found for MRS", static_cast<void*>(this), ull(userId));
    }
    if (userId == ownUid()) giveOwnMRS(status);
}

void AChat::assignMissingLRM(AMessage* message)
{
    bool all = true;
    for (AMember* m = m_membersHead; m; m = m->next) {
        if (!m->lrm()) m->takeLRM(message, *this);
        if (!m->lrm()) all = false;
    }
    if (all) {
        m_flags &= ~MissingLRM;
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " all members have LRM now", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
    }
}

void AChat::moveLRMFrom(AMessage* message)
{
    for (AMember* m = m_membersHead; m; m = m->next) m->moveLRMFrom(message, *this);
}

void AChat::moveLRMDown()
{
    for (AMember* m = m_membersHead; m; m = m->next)
        if (m->lrm()) m->tryMoveLRMDown(*this);
}

// --- Action queue

void AChat::queueAction(ChatAction* action)
{
    if (!action) return;
    if (!isOpen() && !m_actionsHead) tryOpen();
    linkTail(m_actionsHead, m_actionsTail, action);
    if (isOpen()) {
        action->started = true;
        action->exec(*m_opened);
        return;
    }
    if (!(m_flags & OpenPending)) open(false);
}

void AChat::removeAction(ChatAction* action)
{
    if (!action) return;
    bool queued = false;
    for (ChatAction* a = m_actionsHead; a; a = a->next)
        if (a == action) queued = true;
    if (!queued) return;
    if (action == m_startCallAction) m_startCallAction = nullptr;
    if (action == m_syncCallAction) m_syncCallAction = nullptr;
    unlinkItem(m_actionsHead, m_actionsTail, action);
    action->release();
}

void AChat::runActionIfOpen(ChatAction* action)
{
    if (!action || !isOpen()) return;
    action->started = true;
    action->exec(*m_opened);
}

ChatAction* AChat::findAction(const char* name) const
{
    for (ChatAction* a = m_actionsHead; a; a = a->next)
        if (std::string_view(a->name()) == name) return a;
    return nullptr;
}

bool AChat::tryOpen()
{
    if (!ownerReady() || !hasServerId() || !m_netClient || !m_netClient->session()) return false;
    m_opened = m_netClient->session()->getChat(m_chat);
    if (!m_opened) return false;
    LOG_EVT("ZAZ::UI::AChat[%p] chat " ZAZ_CHAT_FMT " was opened", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    for (ChatAction* a = m_actionsHead; a && m_opened;) {
        ChatAction* next = a->next;
        if (a->started) {
            LOG_DBG("ZAZ::UI::AChat[%p] skip chat action %s[%p]", static_cast<void*>(this), a->name(),
                    static_cast<void*>(a));
        } else {
            LOG_DBG("ZAZ::UI::AChat[%p] exec chat action %s[%p] ...", static_cast<void*>(this), a->name(),
                    static_cast<void*>(a));
            a->started = true;
            a->exec(*m_opened);
        }
        a = next;
    }
    if (!m_opened) return false;
    sendTypingIfDue();
    if (!m_sessionAttr.empty()) m_opened->sendSessionAttr(m_sessionAttr);
    return true;
}

void AChat::open(bool force)
{
    if (isPrivate() && (!m_info || !m_info->isResolved())) {
        LOG_DBG("ZAZ::AChat[%p] " ZAZ_CHAT_FMT " not resolved yet, don't open it now", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    if (!ownerReady() || !hasServerId() || isOpen() || (m_flags & OpenPending)) return;
    const bool adminsOnly = m_info && (m_info->data.globalFlags & 2) != 0;
    const bool admin = m_info && (m_info->data.userFlags & kRoleMask) == kAdminRole;
    if (!isSelfMember() || (adminsOnly && !admin) || (m_flags & Blocked)) {
        LOG_PNC("ZAZ::AChat[%p] " ZAZ_CHAT_FMT " unable open this chat", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    if (force && tryOpen()) return;
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!session || !client) return;
    LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " send open request ...", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    m_flags |= OpenPending;
    const uint32_t cookie = session->loadChat(channel(), m_chat.chatId, 0);
    Ptr self(this);
    client->requestTrackers().add(
        new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& result) { self->onOpenResult(result); }));
}

void AChat::onOpenResult(ZAZ::ProgressStatus& result)
{
    m_flags &= ~OpenPending;
    if (result.code == ZAZ::ProgressStatus::Ok) {
        if (!tryOpen())
            LOG_PNC("ZAZ::UI::AChat chat " ZAZ_CHAT_FMT ", was opened, but ZAZ object not found", ZAZ_CHAT_ARGS(m_chat));
        m_flags &= ~Blocked;
    } else if (result.errorCode == kBlockedError) {
        const bool notify = !(m_flags & Blocked);
        LOG_FLT("ZAZ::UI::AChat can't open chat " ZAZ_CHAT_FMT ", error: %u Private chat blocked, notify: %s",
                ZAZ_CHAT_ARGS(m_chat), result.errorCode, notify ? "YES" : "NO");
        if (notify) {
            m_flags |= Blocked;
            onBlocked();
        }
    } else {
        LOG_PNC("ZAZ::UI::AChat can't open chat " ZAZ_CHAT_FMT ", error: %u %s", ZAZ_CHAT_ARGS(m_chat), result.errorCode,
                result.text.c_str());
    }
}

void AChat::startChat()
{
    if (!m_info || !m_netClient || !m_netClient->session()) return;
    AClient* client = m_netClient->client();
    if (!client) return;
    ZAZ::RoomStartParams params;
    for (const auto& [uid, entry] : m_info->data.members)
        if (uid != ownUid()) params.members.push_back(uid);
    params.roomText = m_info->data.uuid;
    params.subject = m_info->data.title;
    params.peer = m_basePeer;
    params.typeOne = m_info->chatKind();
    params.typeTwo = m_info->subType;
    params.flags = m_info->data.globalFlags;
    if (params.flags & 2) m_info->data.userFlags = (m_info->data.userFlags & ~kRoleMask) | kAdminRole;
    LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " try start chat with flags %X  ...", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat), params.flags);
    const uint32_t cookie = m_netClient->session()->startRoom(channel(), params);
    Ptr self(this);
    client->requestTrackers().add(
        new F1RequestTracker(cookie, [self](ZAZ::ProgressStatus& result) { self->onStartResult(result); }));
}

void AChat::onStartResult(ZAZ::ProgressStatus& result)
{
    if (result.code != ZAZ::ProgressStatus::Ok) {
        LOG_PNC("ZAZ::UI::AChat can't start new group chat" ZAZ_CHAT_FMT ", error: %u %s", ZAZ_CHAT_ARGS(m_chat),
                result.errorCode, result.text.c_str());
        return;
    }
    m_chat.chatId = result.objectId;
    if (m_info) m_info->data.chat.chatId = result.objectId;
    LOG_INF("ZAZ::UI::AChat[%p] chat started " ZAZ_CHAT_FMT, static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
    if (BaseChatsList* list = ownerList()) list->onChatStarted(this);
    if (m_actionsHead) open(true);
    onStarted();
    m_messages.onChatStarted();
}

// --- Text-message chats

void AChat::updateNumberChangedMessage()
{
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    const uint64_t number = client ? client->vipNumber() : 0;
    if (number == 0 || !m_info || number == m_info->data.lastNumber) {
        if (m_numberChangedMessage) {
            m_messages.removeMessage(m_numberChangedMessage.get());
            m_numberChangedMessage = nullptr;
        }
        return;
    }
    MessageInfo info(this, AMessage::Message, AMessage::NotCounted, 0);
    info.sender = ownUid();
    info.text = Utils::format("Phone number changed to %llu", ull(number));
    std::optional<MessageUserDataText::Number> previous;
    if (m_info->data.lastNumber != 0) previous = MessageUserDataText::Number{m_info->data.lastNumber, m_info->data.lastNumberOTT};
    info.userData = MessageUserDataText::numberChanged(previous, MessageUserDataText::Number{number, client->isOTT()});
    const uint32_t now = m_netClient->serverTime();
    if (m_numberChangedMessage) {
        info.ts = m_numberChangedMessage->sentTS;
        info.editTS = static_cast<uint64_t>(now) << 32;
        m_messages.addMessage(info, true, false);
    } else {
        info.ts = (static_cast<uint64_t>(now) << 32) | 0xFFFFFFFFull;
        m_numberChangedMessage.reset(m_messages.addMessage(info, true, false));
    }
}

// --- Typing

void AChat::startTyping(uint32_t seconds)
{
    m_typingDeadline = nowSeconds() + seconds;
    open(true);
    if (sendTypingIfDue()) startTimer();
}

bool AChat::sendTypingIfDue()
{
    if (!isOpen()) return false;
    const uint32_t now = nowSeconds();
    if (now < m_typingDeadline && now + 1 >= m_typingAnnounced) {
        const uint32_t seconds = m_typingDeadline - now;
        m_opened->sendNotification(ChatNotificationText::typing(seconds), false, 0);
        m_typingAnnounced = m_typingDeadline;
        LOG_DBG("ZAZ::UI::AChat[%p] sent typing notification (%u sec)", static_cast<void*>(this), seconds);
    }
    return m_typingAnnounced < m_typingDeadline;
}

void AChat::startTimer()
{
    if (!m_netClient) return;
    if (!m_timer) m_timer = RefObj::Ptr<Timer>::adopt(new Timer(m_netClient.get(), this));
    if (m_timer->isActive()) return;
    LOG_DBG("ZAZ::UI::AChat[%p] timer started", static_cast<void*>(this));
    m_timer->start(kTimerMs);
}

bool AChat::onTimerTick()
{
    bool keep = sendTypingIfDue();
    const uint32_t now = nowSeconds();
    for (AMember* m = m_membersHead; m; m = m->next) {
        if (m->isTyping()) {
            if (m->stopTypingIfExpired(now))
                onMemberTyping(m);
            else
                keep = true;
        }
        for (size_t i = 0; i < m->uploads().size();) {
            const AMember::UploadInfo& upload = m->uploads()[i];
            if (upload.expiry > now) {
                keep = true;
                ++i;
                continue;
            }
            AMember::UploadInfo expired = upload;
            expired.status = AMember::UploadInfo::Expired;
            m->removeUpload(i);
            onMemberUpload(m, expired);
        }
    }
    if (!keep) LOG_DBG("ZAZ::UI::AChat[%p] timer stoped", static_cast<void*>(this));
    return keep;
}

void AChat::onLiveMessage(AMessage* message)
{
    if (!message || (message->flags & AMessage::GuestSender)) return;
    AMember* member = findMember(message->sender);
    if (!member) {
        LOG_WRN("ZAZ::UI::AChat[%p] memember %llu not found for live message", static_cast<void*>(this),
                ull(message->sender));
        return;
    }
    if (member->isTyping()) {
        member->typingDeadline = 0;
        onMemberTyping(member);
    }
}

// --- Notifications

void AChat::onNotification(const ZAZ::ChatNotification& notification)
{
    const uint64_t currentCall = m_call ? m_call->inviteId : 0;
    const ChatNotificationText notice = ChatNotificationText::read(Utils::StrSlice(notification.text), currentCall);
    const uint64_t sender = notification.senderId;
    const bool own = notification.own;
    switch (notice.kind) {
    case ChatNotificationText::Kind::Typing: {
        if (own) return;
        AMember* member = findMember(sender);
        if (!member) {
            LOG_WRN("ZAZ::UI::AChat[%p] ignore typing notification from not a memember %llu", static_cast<void*>(this),
                    ull(sender));
            return;
        }
        if (member->setTyping(nowSeconds() + notice.timeout)) {
            onMemberTyping(member);
            startTimer();
        }
        return;
    }
    case ChatNotificationText::Kind::Upload: {
        if (own) return;
        AMember* member = findMember(sender);
        if (!member) {
            LOG_WRN("ZAZ::UI::AChat[%p] ignore upload notification from not a memember %llu", static_cast<void*>(this),
                    ull(sender));
            return;
        }
        AMember::UploadInfo status;
        status.read(notice, nowSeconds());
        if (status.status == AMember::UploadInfo::Unknown || !member->updateUpload(status)) return;
        onMemberUpload(member, status);
        if (status.status == AMember::UploadInfo::Pending) startTimer();
        return;
    }
    case ChatNotificationText::Kind::CallState:
        if (!m_call || notice.callId != m_call->inviteId) return;
        onMemberCallState(sender, notice.state);
        if (own) applyOwnCallState(notice.state);
        return;
    case ChatNotificationText::Kind::MsgEmoji: {
        AMessage* message = m_messages.history().findByTS(notice.messageTs);
        if (!message) {
            LOG_DBG("ZAZ::UI message %llu not found for set emoji", ull(notice.messageTs));
            return;
        }
        if (message->setEmoji(sender, notice.code)) onMessageChanged(message, 1);
        return;
    }
    case ChatNotificationText::Kind::TransferCall:
        onTransferNotice(notice, own);
        return;
    case ChatNotificationText::Kind::None:
        return;
    }
}

void AChat::onTransferNotice(const ChatNotificationText& notice, bool own)
{
    const uint64_t have = m_call ? m_call->inviteId : 0;
    if (!m_call || notice.callId != have) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call for call %llu have %llu",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), ull(notice.callId), ull(have));
        return;
    }
    // Only another device of the own user takes the call over; other senders cannot move it.
    if (!own) {
        LOG_WRN("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call %llu from another user",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat), ull(notice.callId));
        return;
    }
    if (m_netClient && notice.target == m_netClient->instanceId()) {
        LOG_DBG("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " ignore transfer call %llu for this device", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat), ull(notice.callId));
        return;
    }
    LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " accept transfer call %llu to device [%s]", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat), ull(notice.callId), notice.target.c_str());
    RefObj::Ptr<MRXCallInfo> call(m_call);
    setCallState(ZAZ::ConfInvite::Leave);
    setSessionAttr(std::string());
    if (m_call) callUpdated(m_call.get());
}

void AChat::sendNotification(const std::string& text)
{
    if (isOpen()) {
        m_opened->sendNotification(text, false, 0);
    } else if (m_netClient && m_netClient->isConnected()) {
        queueAction(new SendNotificationAction(this, text, false));
    } else {
        LOG_WRN("ZAZ::UI::AChat[%p] drop notification [%s]", static_cast<void*>(this), text.c_str());
    }
}

// --- Calls

void AChat::onConfInvite(ZAZ::ConfInvite* invite)
{
    if (!invite) return;
    const ZAZ::ChatID& baseId = invite->referencedChat;
    LOG_DBG("ZAZ::UI::AChat[%p] process conf invite %llu : %llu, base chat:" ZAZ_CHATID_FMT, static_cast<void*>(this),
            ull(invite->confValueOne), ull(invite->confValueTwo), ZAZ_CHATID_ARGS(baseId));
    AChat* base = nullptr;
    if (!baseId.isZero()) {
        BaseChatsList* list = ownerList();
        base = list ? list->findChat(ZAZ::UserChatID(baseId, m_chat.user)) : nullptr;
        if (!base) LOG_DBG("ZAZ::UI base chat " ZAZ_CHATID_FMT " not found for conf invite", ZAZ_CHATID_ARGS(baseId));
    }
    const bool cancel = invite->stateMark;
    if (m_call) {
        const bool wasActive = m_call->isActive();
        if (m_call->isSameCall(*invite)) {
            if (cancel) {
                RefObj::Ptr<MRXCallInfo> call = std::move(m_call);
                if (wasActive) {
                    LOG_EVT("ZAZ::UI::AChat[%p] call %llu finished", static_cast<void*>(this), ull(call->inviteId));
                    callFinished(call.get());
                }
                return;
            }
            m_call->setActive(invite->confValueTwo != 0);
            if (wasActive) {
                LOG_EVT("ZAZ::UI::AChat[%p] call %llu updated", static_cast<void*>(this), ull(m_call->inviteId));
                callUpdated(m_call.get());
            } else {
                LOG_EVT("ZAZ::UI::AChat[%p] call %llu started", static_cast<void*>(this), ull(m_call->inviteId));
                callStarted(m_call.get(), base ? base->chatId().chatId : ZAZ::ChatID());
            }
            announceCallState();
            return;
        }
        if (cancel) {
            LOG_WRN("ZAZ::UI::AChat ignore call cancel (%llu vs %llu)", ull(m_call->inviteId), ull(invite->confValueOne));
            return;
        }
        LOG_WRN("ZAZ::UI::AChat replace call %llu to %llu", ull(m_call->inviteId), ull(invite->confValueOne));
        m_call = nullptr;
    } else if (cancel) {
        LOG_WRN("ZAZ::UI::AChat receive unknown cancel call %llu", ull(invite->confValueOne));
        return;
    }
    m_call = RefObj::Ptr<MRXCallInfo>::adopt(createCallInfo(*invite));
    m_call->setActive(invite->confValueTwo != 0);
    if (invite->value != 0) {
        m_call->messageStamp = invite->value;
        AMessage* message = m_messages.history().findByTS(invite->value);
        if (!message) {
            LOG_WRN("ZAZ::UI Chat message %u.%u NOT found for call", hi(invite->value), lo(invite->value));
        } else if (!message->userData.empty()) {
            LOG_DBG("ZAZ::UI Chat message %u.%u found for call", hi(invite->value), lo(invite->value));
            uint32_t state = 0;
            if (MessageUserDataText::readCallState(Utils::StrSlice(message->userData), state) ==
                    MessageUserDataText::Result::Ok &&
                state != 0)
                m_call->callState = m_call->announcedState = static_cast<int32_t>(state);
        } else {
            LOG_DBG("ZAZ::UI Chat message %u.%u found for call but user data is empty", hi(invite->value),
                    lo(invite->value));
        }
    }
    if (base) {
        if (MRXCallInfo* baseCall = base->call()) {
            LOG_DBG("ZAZ::UI sync user call state with base chat " ZAZ_CHATID_FMT, ZAZ_CHATID_ARGS(baseId));
            m_call->callState = baseCall->callState;
            announceCallState();
        } else {
            LOG_DBG("ZAZ::UI base chat " ZAZ_CHATID_FMT " not have a call", ZAZ_CHATID_ARGS(baseId));
        }
    }
    LOG_EVT("ZAZ::UI::AChat[%p] call %llu started", static_cast<void*>(this), ull(m_call->inviteId));
    callStarted(m_call.get(), base ? base->chatId().chatId : ZAZ::ChatID());
}

void AChat::applyOwnCallState(uint32_t state)
{
    if (!m_call) return;
    if (state == 0) {
        LOG_DBG("ZAZ::UI::AChat[%p] ignore unknown own call state", static_cast<void*>(this));
        return;
    }
    if (m_call->announcedState == ZAZ::ConfInvite::Joined) return;
    m_call->callState = static_cast<int32_t>(state);
    callUpdated(m_call.get());
}

void AChat::announceCallState()
{
    if (!m_call || m_call->callState == 0 || m_call->callState == m_call->announcedState) return;
    if (m_call->messageStamp == 0) {
        LOG_DBG("ZAZ::UI::AChat[%p] no call message for the call state", static_cast<void*>(this));
        return;
    }
    m_call->announcedState = m_call->callState;
    queueAction(new MUDAction(this, m_call->messageStamp,
                              MessageUserDataText::callState(static_cast<uint32_t>(m_call->callState))));
}

void AChat::callStarted(MRXCallInfo* call, const ZAZ::ChatID& baseChat)
{
    onCallStarted(call, baseChat);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallStarted(this, call);
}

void AChat::callUpdated(MRXCallInfo* call)
{
    onCallUpdated(call);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallChanged(this, call);
}

void AChat::callFinished(MRXCallInfo* call)
{
    onCallFinished(call);
    if (PhoneCallPlugin* plugin = m_netClient ? m_netClient->phoneCallPlugin() : nullptr)
        plugin->onChatCallEnded(this, call);
}

void AChat::dropCall()
{
    if (!m_call) return;
    RefObj::Ptr<MRXCallInfo> call = std::move(m_call);
    callFinished(call.get());
}

void AChat::setCall(MRXCallInfo* call)
{
    if (m_call)
        LOG_EVT("ZAZ::UI::AChat[%p] replace call %p to %p", static_cast<void*>(this), static_cast<void*>(m_call.get()),
                static_cast<void*>(call));
    else
        LOG_EVT("ZAZ::UI::AChat[%p] assign call %p", static_cast<void*>(this), static_cast<void*>(call));
    m_call.reset(call);
    if (m_call) open(true);
}

MRXCallInfo* AChat::startCall(MRXCallInfo* call)
{
    if (m_startCallAction) {
        LOG_PNC("ZAZ::UI::AChat[%p] already have start call action %p", static_cast<void*>(this),
                static_cast<void*>(m_startCallAction));
        return nullptr;
    }
    RefObj::Ptr<MRXCallInfo> held(call);
    if (!held) {
        auto invite = makeRef<ZAZ::ConfInvite>();
        if (m_netClient) m_netClient->newUUID(invite->textOne);
        invite->key = m_chat;
        LOG_DBG("ZAZ::UI::AChat generate call UUID [%s]", invite->textOne.c_str());
        held = RefObj::Ptr<MRXCallInfo>::adopt(createCallInfo(*invite));
    }
    auto* action = new StartCallAction(this, held.get());
    m_startCallAction = action;
    queueAction(action);
    return held.get();
}

void AChat::transferCall()
{
    setCallState(ZAZ::ConfInvite::Joined);
    if (m_call) queueAction(new TransferCallAction(this, m_call.get()));
}

void AChat::setCallState(uint32_t state)
{
    if (!m_call) {
        LOG_PNC("ZAZ::UI::AChat cant setCallState - call not found");
        return;
    }
    LOG_DBG("ZAZ::UI::AChat[%p] set call state to %i (prev: %i)", static_cast<void*>(this), static_cast<int32_t>(state),
            m_call->callState);
    sendNotification(ChatNotificationText::callState(m_call->inviteId, state));
    if (ownerReady()) {
        m_call->callState = static_cast<int32_t>(state);
        if (!m_syncCallAction) {
            auto* action = new SyncCallAction(this, m_call.get());
            m_syncCallAction = action;
            queueAction(action);
        } else {
            runActionIfOpen(m_syncCallAction);
        }
        announceCallState();
        return;
    }
    m_call->callState = static_cast<int32_t>(state);
    if (state != ZAZ::ConfInvite::Joined) dropCall();
}

void AChat::setSessionAttr(const std::string& text)
{
    if (text == m_sessionAttr) return;
    m_sessionAttr = text;
    if (isOpen()) m_opened->sendSessionAttr(m_sessionAttr);
}

} // namespace ZAZ::UI

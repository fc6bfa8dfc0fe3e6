/*
 * Keeps the UI-side state of one chat and turns user operations into queued actions or work posted
 * to another thread. After construction rebuildMembers fills the member and guest lists from the
 * chat info; later applyChatInfo merges newer info into it and calls the events for what differs.
 * Membership is held twice, in the maps of m_info and in the linked lists, and both have to change
 * together. Chat info, client and owner can each be null, so methods test for them and fall back
 * to doing nothing or to a neutral value.
 */
#include "ZAZ/UI/Chats/AChat.h"

#include "Log/Log.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChat_Timer.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AGuest.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Attachments/AttachmentUploader.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/ChatLinks.h"
#include "ZAZ/UI/Chats/ChatNotificationText.h"
#include "ZAZ/UI/Chats/ConfigChatAction.h"
#include "ZAZ/UI/Chats/EditMessageRequest.h"
#include "ZAZ/UI/Chats/FavoritesMgr.h"
#include "ZAZ/UI/Chats/JoinChatAction.h"
#include "ZAZ/UI/Chats/KickChatMemberAction.h"
#include "ZAZ/UI/Chats/LeaveChatAction.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Chats/MUDAction.h"
#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Attachments/QBAttachmentUploader.h"
#include "ZAZ/UI/Chats/RenameChatAction.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"
#include "ZAZ/UI/Chats/SendNotificationAction.h"
#include "ZAZ/UI/Chats/ShareHistoryAction.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UI/Chats/UpdateChatAction.h"
#include "ZAZ/UI/Chats/WipeMessageAction.h"

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;
using LogValues::ull;

using ChatLinks::linkTail;
using ChatLinks::unlinkItem;

// Counts the live instances: both constructors add one and the destructor takes it away.
std::atomic<uint32_t> AChat::s_liveChats{0};

// The info must not be null, as its chat id is read at once. The owner may be null, and then the
// chat has no client either. The lists stay empty until rebuildMembers, because a virtual factory
// called from a constructor would not reach a derived class.
AChat::AChat(AChatInfo* info, APersona* owner)
    : m_owner(owner), m_netClient(owner ? owner->netClient() : nullptr), m_info(info), m_chat(info->chatId())
{
    s_liveChats.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::AChat[%p]::AChat(%u, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), info->seq(),
            ZAZ_CHAT_ARGS(m_chat));
    // By the id: the self chat (type 0) keeps the own user as its peer.
    if (m_chat.chatId.chatType() == ZAZ::ChatID::Private) {
        const ZAZ::ChatID& id = m_chat.chatId;
        // The peer is whichever half of the id is not the own user: for the id (5, 9) it is 9 for
        // user 5 and 5 for user 9.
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
        // The timer is counted and may outlive the chat, so it is detached as well as stopped
        // before the reference is dropped.
        m_timer->detach();
        m_timer->stop();
        m_timer = nullptr;
    }
    m_call = nullptr;
    while (AMember* m = m_membersHead) {
        // Unlinking moves the head on, which ends the loop, and has to come first because the
        // release may delete the member and its links.
        unlinkItem(m_membersHead, m_membersTail, m);
        m->release();
    }
    while (AGuest* g = m_guestsHead) {
        unlinkItem(m_guestsHead, m_guestsTail, g);
        g->release();
    }
    // These are plain pointers, so they are cleared before the queue gives up its actions.
    m_startCallAction = m_syncCallAction = nullptr;
    while (ChatAction* a = m_actionsHead) {
        unlinkItem(m_actionsHead, m_actionsTail, a);
        // Someone else may still hold a reference to the action; detaching clears its chat
        // pointer, so that it does not point to a destroyed chat.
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
    // Whole seconds, rounded down: 1999 ms gives 1. Zero stands for having no client and thus no
    // clock.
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
    // The list is looked up by chat key on each call, so callers must be ready for null.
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
    // With Create the lookup may add the user to the list; null is still possible, for one when
    // there is no owner.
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
    // The order matters: placeLRM comes after the read status is set, and appendMember comes after
    // placeLRM because it tests the member's lrm to set the MissingLRM flag.
    member->readStatus = ZAZ::MRSInfo{entry.readStatus, entry.second};
    member->joined = entry.joined;
    member->placeLRM(*this);
    appendMember(member);
    return member;
}

// --- Factories and list building

void AChat::rebuildMembers()
{
    // Adds to the lists without emptying them first, so a second call would append the same
    // members and guests again.
    if (!m_info) return;
    // The lists are built before anyone shows the chat: no read-mark event yet.
    (void)m_messages.applyMRS(m_info->ownMRS());
    for (const auto& [uid, entry] : m_info->data.members) {
        // An entry whose user can't be obtained is left out of the list, and its read status is
        // not used either.
        if (!addMemberFromEntry(uid, entry)) continue;
        // The own read mark can come from two places, the info itself and the own member's entry,
        // so both are offered to the messages manager.
        if (uid == ownUid()) (void)m_messages.applyMRS(ZAZ::MRSInfo{entry.readStatus, entry.second});
    }
    for (const auto& [uid, guestInfo] : m_info->data.guests) {
        AGuest* guest = createGuest(guestInfo.get());
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
    }
    // A locally created chat that already has a server id is still to be confirmed, which needs a
    // live connection; otherwise nothing is requested here.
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

MRXCallInfo* AChat::createCallInfo(ZAZ::ConfInvite* invite)
{
    return new MRXCallInfo(invite);
}

void AChat::applyChatInfo(AChatInfo* newer)
{
    // Uses up the newer info: each member and guest entry is erased from its maps once it is
    // matched, so that what remains are the additions. The caller can't read those two maps
    // afterwards, as they end up empty.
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
        // Works on a copy of the own profile; assign returns false for equal values, so fields are
        // written and the event is called only on a real difference.
        if (profile.assign(newer->profile())) {
            own.data.title = profile.title;
            own.data.description = profile.description;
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
        // Takes over bit 0 alone and keeps the other bits: own flags 6 and newer flags 1 give 7.
        own.appFlags = (own.appFlags & ~1u) | (newer->appFlags & 1u);
        onPinnedChanged();
        if (BaseChatsList* list = ownerList()) list->resort(true);
    }
    syncFavoriteUser();
    if (copy.userFlags != own.data.userFlags) {
        own.data.userFlags = copy.userFlags;
        onChanged();
    }
    // Acts on the loss of bit 0 only: held 1 and newer 0 clears the bit and places the chat in the
    // list, while held 0 and newer 1 changes nothing.
    if ((own.data.globalFlags & 1) && !(copy.globalFlags & 1)) {
        own.data.globalFlags &= ~1u;
        LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " on demand removed, place this chat", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        if (BaseChatsList* list = ownerList()) list->placeChat(this, true);
    }

    // Members: removed, updated, then added.
    for (AMember* m = m_membersHead; m;) {
        // The next pointer is read now because the release below may delete this member.
        AMember* next = m->next;
        const uint64_t uid = m->userId();
        auto it = copy.members.find(uid);
        if (it == copy.members.end()) {
            // The entry and the link go before the event, so the handler sees the member gone from
            // both places; the release comes last, so the pointer it receives is still valid.
            own.data.members.erase(uid);
            unlinkItem(m_membersHead, m_membersTail, m);
            onMemberRemoved(m);
            m->release();
        } else {
            const ZAZ::MRSInfo status{it->second.readStatus, it->second.second};
            // An older or equal status is ignored, which keeps a late info from moving a read mark
            // back.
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
            // The member's join time moves back but not forward: from 100 a newer value of 80 is
            // taken, 120 is not.
            if (it->second.joined < m->joined) {
                m->joined = it->second.joined;
                onMemberJoinedChanged(m);
            }
            // Erased last, since the iterator is used up to here. The entry must go, or the loop
            // below would add this member a second time.
            copy.members.erase(it);
        }
        m = next;
    }
    for (const auto& [uid, entry] : copy.members) {
        AMember* member = addMemberFromEntry(uid, entry);
        if (!member) continue;
        // Stored after the member was created, so an entry without a user stays out of the map as
        // it does out of the list.
        own.data.members[uid] = entry;
        onMemberAdded(member, 0);
        if (uid == ownUid()) giveOwnMRS(member->readStatus);
        // The erase tests and clears the wait entry in one step: zero means nobody asked to share
        // history with this member. The entry is gone even if sharing is refused below.
        if (m_shareWait.erase(uid) == 0) continue;
        AMember* me = findMember(ownUid());
        // The own user must have joined strictly earlier: 100 against 200 shares, 100 against 100
        // does not.
        if (!isPrivate() && !isChannel() && me && me->joined < member->joined) {
            LOG_DBG("ZAZ::UI share history for added member %llu by wait list entry in chat" ZAZ_CHAT_FMT, ull(uid),
                    ZAZ_CHAT_ARGS(m_chat));
            shareHistory(uid);
        } else {
            LOG_DBG("ZAZ::UI unable share history for added member %llu from wait list in chat" ZAZ_CHAT_FMT, ull(uid),
                    ZAZ_CHAT_ARGS(m_chat));
        }
    }
    copy.members.clear();

    // Guests: removed, then added (a kept guest keeps its info).
    for (AGuest* g = m_guestsHead; g;) {
        // As with the members, the next pointer is saved before a release that may delete the
        // guest.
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
        // Stored in the own map before the guest is linked and announced, so that the handler
        // finds both in step.
        own.data.guests[uid] = guestInfo;
        linkTail(m_guestsHead, m_guestsTail, guest);
        onGuestAdded(guest);
    }
    copy.guests.clear();

    // Has to follow the member pass, because isSelfMember reads the map that the pass has just
    // updated.
    if (isOpen() && !isSelfMember()) {
        LOG_INF("ZAZ::AChat[%p] %c:%llX:%llX user leave opened chat, close the chat", static_cast<void*>(this),
                m_chat.chatId.logKind(), ull(m_chat.chatId.first), ull(m_chat.chatId.second));
        m_opened.reset();
    }
    // Runs once, on the change from unresolved to resolved. Actions that were queued meanwhile are
    // the reason to open the chat now.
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
    // A profile change counts as an info change too; an override that doesn't call this one loses
    // onInfoChanged.
    onInfoChanged();
}

void AChat::onPinnedChanged() {}
void AChat::onActiveChanged() {}
void AChat::onMessageAdded(AMessage*, bool) {}

void AChat::onMessageSent(AMessage* message, uint64_t formerTS)
{
    LOG_EVT("ZAZ::UI::onMessageSent(%u.%u, %u,%u)", hi(formerTS), lo(formerTS), hi(message->sentTS),
            lo(message->sentTS));
    // By default a sent message is reported as a changed one, so a class that handles
    // onMessageChanged alone still learns of it.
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
    if (m_info) m_info->dumpDetails(text);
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
    // Sending a message ends the typing period.
    m_typingDeadline = 0;
    MessageInfo info(this, AMessage::Message, 0, 0);
    // The info borrows the request, which sendMessage keeps on its stack, so this pointer must not
    // be kept beyond the call.
    info.request = &request;
    info.sender = ownUid();
    info.peer = request.peer;
    info.peerGuestId = request.peerGuestId;
    info.appMeta = request.appMeta;
    info.mentions = request.mentions;
    const bool attachments = !request.attachments.empty();
    AMessage* message = m_messages.addPendingMessage(info, !attachments);
    // Without a pending message nothing is queued, uploaded or stored.
    if (!message) return nullptr;
    request.message.reset(message);
    if (attachments) {
        // Attachments take the way through an action and an uploader; a message without them goes
        // to the outbox instead. The two ways exclude each other.
        auto* action = new TransactionAction(this, message, request.notifyUploads);
        // The uploader hands the pending meta to the action before the action is queued.
        if (AttachmentUploader* uploader = createUploader(action, request)) {
            if (m_netClient) m_netClient->addUploader(uploader);
            uploader->start(request.attachments);
            // Gives back the creating reference once the uploader has been registered and started.
            uploader->release();
        }
        // Reached without an uploader as well, for example when there is no client. The queue
        // takes over the action's reference, so it is not released here.
        queueAction(action);
    } else {
        keepInOutbox(*message);
    }
    return message;
}

AMessage* AChat::sendStored(const Outbox::Entry& entry)
{
    SendMessageRequest request;
    request.text = entry.text;
    MessageInfo info(this, AMessage::Message, 0, 0);
    info.request = &request;
    info.sender = ownUid();
    info.peer = entry.peer;
    info.peerGuestId = entry.guestId;
    info.peerName = entry.peerName;
    info.appMeta = entry.appMeta;
    info.mentions = entry.mentions;
    // False is passed because the message is not complete yet: the alternative text and the meta
    // are filled in below, before it is announced and started.
    AMessage* message = m_messages.addPendingMessage(info, false);
    if (!message) return nullptr;
    message->altText = entry.altText;
    message->meta = entry.meta;
    // The type is derived from the meta, so it must be set again whenever the meta is; an empty
    // meta has type 0.
    message->metaType = entry.meta.empty() ? 0 : AMessage::metaTypeOf(entry.meta);
    LOG_INF("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " sends a message of the outbox again", static_cast<void*>(this),
            ZAZ_CHAT_ARGS(m_chat));
    // Announced before it is started, so that its row exists when the sending reports progress.
    // The message is not put in the outbox again, since it came from there.
    onMessageAdded(message, false);
    m_messages.startPending(message);
    return message;
}

Outbox* AChat::outbox() const
{
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    return client ? client->outbox() : nullptr;
}

void AChat::pendingStoreChanged(uint64_t serial)
{
    for (AMessage* m = m_messages.history().firstPending(); m; m = m->next)
        if (m->serial == serial) {
            const Outbox* box = outbox();
            // Without an outbox the message counts as stored, which clears NotStored rather than
            // leaving a mark that nothing would take away.
            const bool stored = !box || box->isStored(serial);
            m->flags = stored ? (m->flags & ~AMessage::NotStored) : (m->flags | AMessage::NotStored);
            onMessageChanged(m, 1);
            return;
        }
}

void AChat::keepInOutbox(const AMessage& message)
{
    // A chat whose server id is still zero is skipped, as the entry is kept under the chat's key.
    Outbox* box = hasServerId() ? outbox() : nullptr;
    if (!box) return;
    Outbox::Entry entry;
    // The client needs no test of its own: outbox() gives null without one, and that case has
    // returned already.
    m_netClient->newUUID(entry.id);
    entry.chat = m_chat;
    entry.text = message.text;
    entry.altText = message.altText;
    entry.meta = message.meta;
    entry.appMeta = message.appMeta;
    entry.peer = message.peer;
    entry.guestId = message.guestID;
    entry.peerName = message.peerName;
    entry.mentions = message.mentions;
    // The serial leads back from the entry to the message; pendingStoreChanged finds the row by
    // it.
    entry.serial = message.serial;
    box->add(std::move(entry));
}

AttachmentUploader* AChat::createUploader(TransactionAction* action, SendMessageRequest&)
{
    if (!m_netClient) return nullptr;
    return new QBAttachmentUploader(m_netClient.get(), action);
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
    // Marks the message locally if it is loaded. The action is queued in both cases, because it
    // needs nothing but the stamp.
    if (AMessage* m = m_messages.history().findByTS(messageTS))
        m->flags |= AMessage::Wiped;
    else
        LOG_WRN("ZAZ::UI message %llu not found for wipe", ull(messageTS));
    queueAction(new WipeMessageAction(this, messageTS));
}

bool AChat::setMsgEmoji(AMessage* message, uint32_t code)
{
    if (!message) return false;
    // The notice is queued before the local change, and whatever setEmoji returns; the result
    // tells about the local change alone.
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
    // Returns the current state when nothing changes, so without chat info the answer is false
    // even for a request to pin.
    if (!m_info || isPinned() == flag) return isPinned();
    // Bit 0 is the pin and the rest is kept: 6 becomes 7 when pinned and 6 again when unpinned.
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
    // The task captures a counted client and a copy of the key instead of this chat, and looks the
    // list up again, so it still works if the chat is gone by then.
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
    // Known is used instead of Create, so marking a favorite does not add a user to the list.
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
    // An action that has not been executed yet is reused, so quick changes collapse into one:
    // muting and unmuting before it is sent leaves a single action with the value false.
    auto* action = static_cast<ConfigChatAction*>(findAction("ConfigChatAction"));
    const bool created = action == nullptr;
    if (created) action = new ConfigChatAction(this, flag);
    action->muted = flag;
    if (notify) onChanged();
    // A reused action is already in the queue; queueing it again would link it twice.
    if (created) queueAction(action);
}

void AChat::setDraftFlag(bool flag)
{
    if (flag)
        m_flags |= Draft;
    else
        m_flags &= ~Draft;
    // Called after the flag has changed, so the list can order the chat by the new state.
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
    // Compared before the next line overwrites the held title; afterwards both would be equal and
    // the rename branch could not be reached.
    const bool titleChanged = m_info->data.title != title;
    m_info->data.title = title;
    ChatProfile profile = m_info->profile();
    if (profile.update(ChatProfile{title, description, m_info->data.appMeta})) {
        m_info->data.description = profile.description;
        m_info->data.appMeta = profile.buildAppMeta();
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " profile changed", static_cast<void*>(this), ZAZ_CHAT_ARGS(m_chat));
        // Carries the title together with the meta, so a change of both needs no separate rename.
        queueAction(new UpdateChatAction(this, title, m_info->data.appMeta));
    } else if (titleChanged) {
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " only title changed in profile", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
        queueAction(new RenameChatAction(this, title));
    } else {
        LOG_EVT("ZAZ::UI::AChat[%p] " ZAZ_CHAT_FMT " profile unchanged", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(m_chat));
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
    // Sharing works at once only for someone already held as a later member. Otherwise the user id
    // waits in a set until applyChatInfo adds that member; asking twice leaves one entry.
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
    // A pinned chat has chat info, so the pointer is used without a test. The pin is undone as in
    // pin(), but without the event.
    if (isPinned()) {
        m_info->appFlags &= ~1u;
        postResort();
        if (m_netClient) FavoritesMgr::setFavorite(m_netClient.get(), m_chat.chatId, false);
        syncFavoriteUser();
    }
    // The chat is only marked here and its object stays; the drop itself is posted to the IO side
    // by key, and without a client it is not posted.
    m_flags |= Removing;
    if (!m_netClient) return;
    NetClient::Ptr nc(m_netClient);
    const ZAZ::UserChatID key = m_chat;
    m_netClient->postToIO([nc, key] { nc->io_dropChat(key); });
}

void AChat::onUIDraw()
{
    if (!m_netClient) return;
    // Like the other posted tasks, this one holds the client and the key, not the chat.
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
    // Asks the map of the chat info, while findMember walks the linked list; a member whose user
    // could not be obtained in rebuildMembers is in the map alone.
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
    // Both must be members, and the own user the strictly earlier one; equal join times give
    // false.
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
    // The kind is the top byte of the peer's id: 0x0100000000000005 has kind 1 and makes a text
    // chat, 0x5 has kind 0 and does not.
    return isPrivate() && peerKind() == 1;
}

uint64_t AChat::activityTime() const noexcept
{
    return m_info ? m_info->activityTime : 0;
}

void AChat::getLRMMembers(uint64_t ts, std::vector<uint64_t>& list) const
{
    const AMessage* message = m_messages.history().findByTS(ts);
    // Zero if the message is not loaded, and then no real sender is filtered out.
    const uint64_t sender = message ? message->sender : 0;
    for (AMember* m = m_membersHead; m; m = m->next) {
        const uint64_t uid = m->userId();
        if (uid == ownUid() || uid == sender || !m->lrm()) continue;
        // Takes the members whose mark stands exactly on this message. Ids are appended, so the
        // caller passes an empty list if it wants these alone.
        if (m->lrm()->sentTS == ts) list.push_back(uid);
    }
}

void AChat::getReadMembers(uint64_t ts, std::vector<uint64_t>& list) const
{
    for (AMember* m = m_membersHead; m; m = m->next) {
        const uint64_t uid = m->userId();
        // A mark on a later message counts as well: a member standing at 300 is listed for 200 and
        // for 300, while getLRMMembers lists it for 300 only. The sender is not left out here.
        if (uid != ownUid() && m->lrm() && m->lrm()->sentTS >= ts) list.push_back(uid);
    }
}

const std::string& AChat::title() const
{
    // The result is a reference, so the case without chat info needs a string that outlives the
    // call.
    static const std::string empty;
    return m_info ? m_info->data.title : empty;
}

} // namespace ZAZ::UI

/*
 * Turns network callbacks into work for the resolvers and the UI. After dropping null input and
 * events for a client that is no longer alive, a callback mainly takes one of three routes: it
 * changes the data of the channel's resolver directly, hands that resolver a task, or posts a
 * closure to the UI queue. Tasks go through addTask for live events and through runTask where the
 * data belongs to a synchronisation or history load. Posted closures hold a counted pointer to the
 * client, and those that need the UI client look for it only when they run, since it can be gone
 * by then.
 */
#include "ZAZ/UI/Session/NetClient_listener.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/PhoneCall.h"
#include "UCP/PKT/ShareHistory.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/Error.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/MessageUserData.h"
#include "ZAZ/MRSInfo.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/RosterContactInfo.h"
#include "ZAZ/StorageConfig.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Chats/ChatActivateTask.h"
#include "ZAZ/UI/Calls/ConfInviteTask.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/ContactInfoTask.h"
#include "ZAZ/UI/Session/EventTask.h"
#include "ZAZ/UI/Chats/FavoritesMgr.h"
#include "ZAZ/UI/Contacts/GroupInfoTask.h"
#include "ZAZ/UI/Chats/GuestJoinTask.h"
#include "ZAZ/UI/Chats/GuestLeaveTask.h"
#include "ZAZ/UI/Chats/JoinTask.h"
#include "ZAZ/UI/Chats/LeaveTask.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Chats/MDSTask.h"
#include "ZAZ/UI/Meetings/MMTask.h"
#include "ZAZ/UI/Chats/MUDTask.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Chats/NotificationTask.h"
#include "ZAZ/UI/Calls/RecentCallsTask.h"
#include "ZAZ/UI/Session/RequestTrackerTask.h"
#include "ZAZ/UI/Session/Resolver.h"
#include "ZAZ/UI/Chats/RoomUpdateTask.h"
#include "ZAZ/UI/Chats/ShareHistoryTask.h"
#include "ZAZ/UI/Contacts/SuggestedListTask.h"
#include "ZAZ/UI/Chats/TouchChatTask.h"
#include "ZAZ/UI/Session/UCPResolveRequest.h"
#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include <exception>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// As the user id of a removed roster item, this value means that the whole group goes, not one
// member of it; see zazRosterItemRemoved.
constexpr uint64_t kAllGroups = 0xFFFFFFFFFFFFFFFFull;

} // namespace

ZAZListener::ZAZListener(NetClient* netClient) : m_netClient(netClient) {}

ZAZListener::~ZAZListener() = default;

bool ZAZListener::alive() const
{
    return m_netClient->isAlive();
}

// Returns a reference, so callers make no null test. The channel must therefore be one for which
// findResolver yields a resolver, and alive() is tested before each call.
Resolver& ZAZListener::resolverOf(uint32_t channel) const
{
    return *m_netClient->findResolver(channel);
}

// Common ending of the progress callbacks: the cookie ties the result to the request that is
// waiting for it. A null result queues nothing, so such a request gets no answer from here.
void ZAZListener::queueTracker(uint32_t channel, uint32_t cookie, const ZAZ::ProgressStatus* result)
{
    if (!alive() || !result) return;
    resolverOf(channel).addTask(new RequestTrackerTask(cookie, *result));
}

void ZAZListener::zazRequestSent(uint32_t)
{
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    // The start mark goes straight to the UI queue, while the end mark in zazRequestDone makes an
    // extra trip through the loop first.
    nc->postToUI(0, [nc] { nc->trackIO(true); });
}

void ZAZListener::zazRequestDone(uint32_t)
{
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    nc->loop().post([nc] {
        // Liveness is tested a second time because the client can close while this closure waits
        // in the loop.
        if (nc->isAlive()) nc->postToUI(0, [nc] { nc->trackIO(false); });
    });
}

void ZAZListener::zazServerTime(uint64_t timeStamp)
{
    if (!alive()) return;
    // The local clock is read here, as the server time arrives, so that both values describe the
    // same moment. Reading it later, in a queued closure, would add the waiting time to the
    // difference.
    m_netClient->io_onServerTime(timeStamp, m_netClient->clock().nowMs());
}

void ZAZListener::zazStateChanged(ZAZ::ConnectionState state)
{
    // The log line comes before the liveness test, so a state change that reaches a closed client
    // still leaves a trace.
    LOG_EVT("ZAZ::Listener::zazStateChanged(%u)", static_cast<uint32_t>(state));
    if (!alive()) return;
    m_netClient->io_onStateChanged(state);
}

void ZAZListener::zazError(RefObj::Ptr<ZAZ::Error>& error)
{
    // A null error is logged as code 0 with empty text and is still passed on below.
    LOG_EVT("ZAZ::Listener::zazError(%i, %s)", error ? static_cast<int32_t>(error->code) : 0,
            error ? error->text.c_str() : "");
    if (!alive()) return;
    m_netClient->io_postError(error);
}

void ZAZListener::zazStorageInfo(const ZAZ::StorageConfig& config)
{
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    // The closure captures config by value because it runs after this call has returned, when the
    // caller's reference may no longer be valid.
    nc->postToUI(0, [nc, config] {
        AClient* client = nc->client();
        if (!client) return;
        LOG_DBG("ZAZ:: accept storage info [%s] from server", config.first.c_str());
        client->setAnnouncedStorage(config);
    });
}

void ZAZListener::zazFlushTime(const uint64_t* flushTime, UCP::PKT::KVPacket*)
{
    if (!alive() || !flushTime) return;
    // The flush time comes without a channel, so it goes to each resolver in the list.
    for (Resolver* r : m_netClient->resolverList()) r->onEvents(*flushTime);
}

void ZAZListener::zazUserData(uint32_t key, uint64_t stamp, const uint8_t* bytes, uint32_t count)
{
    if (!alive()) return;
    // User data under any other key is logged and dropped; favourites are the one kind handled
    // here.
    if (key != FavoritesMgr::kUserDataKey) {
        LOG_WRN("ZAZ:: Ignore user data %u", key);
        return;
    }
    if (FavoritesMgr* favorites = m_netClient->favorites())
        favorites->onUserData(stamp, FavoritesMgr::decode(bytes, count), count);
}

void ZAZListener::zazUserDataProgress(uint32_t cookie, ZAZ::ProgressStatus* result)
{
    if (!alive() || !result) return;
    // What value holds depends on the callback. Here it is the user data key, whereas in
    // zazRecentChatsProgress it is a chat type or a number of chats.
    if (static_cast<uint32_t>(result->value) != FavoritesMgr::kUserDataKey) {
        LOG_PNC("ZAZ:: Skip user data progress for key %u", static_cast<uint32_t>(result->value));
        return;
    }
    if (FavoritesMgr* favorites = m_netClient->favorites()) favorites->onUserDataProgress(cookie, *result);
}

void ZAZListener::zazOnPersonalInvite(const ZAZ::PersonalInviteInfo* invite)
{
    if (!invite) return;
    LOG_EVT("ZAZ::Listener::zazOnPersonalInvite(%s)", invite->textOne.c_str());
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    // The pointer is only good during this call, so the closure gets a copy of the whole record.
    ZAZ::PersonalInviteInfo copy = *invite;
    nc->postToUI(0, [nc, copy] {
        if (AClient* client = nc->client()) client->onPersonalInvite(copy);
    });
}

void ZAZListener::zazOnSelfInfo(uint64_t vip, bool ott)
{
    LOG_EVT("ZAZ::Listener::zazOnSelfInfo(%llu, %i)", ull(vip), ott ? 1 : 0);
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    nc->postToUI(0, [nc, vip, ott] {
        if (AClient* client = nc->client()) client->onMyViPChanged(vip, ott);
    });
}

void ZAZListener::zazOnSubChannelReady(uint32_t channel, uint64_t user, const std::string& token)
{
    LOG_EVT("ZAZ::Listener::zazOnSubChannelReady(%u, %llu)", channel, ull(user));
    if (!alive()) return;
    // Uses createResolver, not resolverOf, because this event introduces the channel. For a new
    // sub channel it has to come before the callbacks that merely look the resolver up.
    if (Resolver* r = m_netClient->createResolver(user, channel)) r->onSubChannelReady(token);
}

void ZAZListener::zazOnSessionReady(uint32_t channel, uint64_t channelUser)
{
    LOG_EVT("ZAZ::Listener::zazOnSessionReady(%llu) for nc %p : %llu", ull(channelUser),
            static_cast<void*>(m_netClient.get()), ull(m_netClient->ownUid()));
    if (!alive()) return;
    resolverOf(channel).onSessionReady();
}

void ZAZListener::zazOnCloseChat(uint32_t, uint64_t channelUser, const ZAZ::ChatID& chatId)
{
    LOG_EVT("ZAZ::Listener::zazOnCloseChat(%llu, %c:%llX:%llX)", ull(channelUser), chatId.logKind(), ull(chatId.first),
            ull(chatId.second));
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    // The key joins the chat id with the channel user, so the same chat seen by two users of this
    // client gives two different keys.
    ZAZ::UserChatID key(chatId, channelUser);
    nc->postToUI(0, [nc, key] {
        AClient* client = nc->client();
        if (!client) return;
        // A chat that the UI client does not know has nothing to close, so the event ends with a
        // warning.
        if (AChat* chat = client->findChat(key))
            chat->onCloseReceived();
        else
            LOG_WRN("ZAZ:: chat " ZAZ_CHAT_FMT " not found for close", ZAZ_CHAT_ARGS(key));
    });
}

void ZAZListener::zazRosterItem(uint32_t channel, RefObj::Ptr<ZAZ::RosterContactInfo>& contact, bool sync)
{
    if (!alive() || !contact) return;
    // While the client is not connected and RequestRoster is not set, an item counts as part of a
    // synchronisation even if the caller passed false. With the flag set, or once connected, the
    // caller's value stands.
    if (!(m_netClient->flags() & NetClient::RequestRoster) && !m_netClient->isConnected()) sync = true;
    Resolver& r = resolverOf(channel);
    ANetUserInfo* info = r.needUserInfo(contact->userId);
    // The comparison with ownerId() tells applyRosterItem whether the item describes the
    // resolver's own user. Publishing happens only when it returns true, so an item it does not
    // accept as a change causes no UI update.
    if (info && info->applyRosterItem(*contact, contact->userId == r.ownerId(), sync)) AObjectInfo::publish(info, r);
}

void ZAZListener::zazRosterItemRemoved(uint32_t channel, RefObj::Ptr<ZAZ::RosterContactInfo>& contact)
{
    if (!alive() || !contact) return;
    Resolver& r = resolverOf(channel);
    // This case has to be tested before the user lookup, because kAllGroups is a marker and not
    // the id of a user.
    if (contact->userId == kAllGroups) {
        LOG_DBG("ZAZ::UI:: drop roster group %llu ...", ull(contact->groupId));
        r.removeGroup(contact->groupId);
        return;
    }
    ANetUserInfo* info = r.findUserInfo(contact->userId);
    LOG_DBG("ZAZ::UI:: try remove UserInfo[%p] %llu from group %llu ...", static_cast<void*>(info),
            ull(contact->userId), ull(contact->groupId));
    // The lookup may find nobody, in which case the removal is only logged. The user entry itself
    // stays; it merely loses the group.
    if (info && info->removeGroup(contact->groupId)) AObjectInfo::publish(info, r);
}

void ZAZListener::zazContactStatus(uint32_t channel, uint64_t user, uint32_t locationId,
                                   RefObj::Ptr<ZAZ::ContactStatus>& status)
{
    if (!alive() || !status) return;
    LOG_EVT("ZAZ::UI:: receive contact status %u for user %llu location %u", status->type, ull(user), locationId);
    Resolver& r = resolverOf(channel);
    ANetUserInfo* info = r.findUserInfo(user);
    // The order of the conditions matters: setStatus runs even while the client is not connected,
    // so the status is stored and only the publishing is held back. Testing isConnected() first
    // would lose the update.
    if (info && info->setStatus(locationId, status.get()) && m_netClient->isConnected()) AObjectInfo::publish(info, r);
}

void ZAZListener::zazContactOffline(uint32_t channel, uint64_t user, uint32_t locationId)
{
    if (!alive()) return;
    LOG_EVT("ZAZ::UI:: receive contact offline for user %llu location %u", ull(user), locationId);
    Resolver& r = resolverOf(channel);
    ANetUserInfo* info = r.findUserInfo(user);
    // As with a status, the offline mark is stored first and published only while connected.
    if (info && info->setOffline(locationId) && m_netClient->isConnected()) AObjectInfo::publish(info, r);
}

void ZAZListener::zazReserved() {}

// Returns false only when the group was not looked at, that is for a closed client or group id 0.
// A malformed group is logged and still gives true.
bool ZAZListener::zazRosterGroup(uint32_t channel, uint64_t groupId, UCP::PKT::KVCursor& cursor)
{
    if (!alive() || groupId == 0) return false;
    Resolver& r = resolverOf(channel);
    try {
        uint64_t owner = 0;
        bool hasOwner = false;
        // The owner entry is optional and is recognised only in first place. It must be consumed
        // with next(), or info->read would meet it again; if it is absent the cursor does not move
        // and read starts at the first entry.
        if (cursor.hasEntry() && cursor.key() >= 0x1000000 && cursor.id() == UCP::Key::Owner) {
            owner = cursor.getU64();
            hasOwner = true;
            cursor.next();
        }
        LOG_EVT("ZAZ::UI:: receive roster group info %llu, owner %llu", ull(groupId), ull(owner));
        auto info = makeRef<ContactInfo>();
        info->read(cursor, false);
        // Set after read() so that the id given by the caller wins over anything read from the
        // packet.
        info->groupId = groupId;
        // A null owner pointer says that the packet named no owner, which differs from a pointer
        // to 0, an owner that was sent as 0.
        r.runTask(new GroupInfoTask(groupId, hasOwner ? &owner : nullptr, info.get()));
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad roster group %llu: %s", ull(groupId), e.what());
    }
    return true;
}

void ZAZListener::zazUserInfo(uint32_t channel, uint64_t user, UCP::PKT::KVCursor& cursor)
{
    if (!alive()) return;
    LOG_EVT("ZAZ::UI:: receive user info for %llu", ull(user));
    Resolver& r = resolverOf(channel);
    UserEntry entry;
    try {
        entry = UCPResolveRequest::readUser(cursor);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad user info for %llu: %s", ull(user), e.what());
        // Nothing has been changed yet at this point, so a malformed packet leaves the known data
        // of the user as it was.
        return;
    }
    // The id comes from the callback argument and replaces whatever readUser put into the entry.
    entry.uid = user;
    // True ends the work here. Otherwise the resolver did not take the data, and a separate info
    // object is built and offered to the contact lists of the UI clients, which may be watching
    // this user.
    if (r.updateUserInfo(user, entry, false, true)) return;
    auto info = makeRef<UCPUserInfo>(user, &entry, nullptr);
    info->setResolved(true);
    NetClient::Ptr nc = m_netClient;
    const uint64_t persona = r.ownerId();
    // The outer lambda captures by reference, which is fine as it is called only within this
    // function. The inner one runs later on the UI queue and must capture by value; its counted
    // copy keeps the info object alive until then.
    auto post = [&](uint32_t number, AUserInfo::Ptr copy) {
        nc->postToUI(number, [nc, number, persona, copy] {
            // The client with this number can have closed between posting and running, so it is
            // tested again before its list is searched.
            if (!nc->hasClient(number)) return;
            if (AUsersList* list = nc->findUsersList(number, persona)) list->syncWatchedContact(copy.get());
        });
    };
    post(0, info);
    // The second client gets its own clone, so the two clients never share one info object.
    // adopt() takes over the reference that clone() returns; an ordinary counted assignment would
    // add one more and leak the clone.
    if (AClient2* c2 = nc->client2()) post(c2->id(), AUserInfo::Ptr::adopt(info->clone()));
}

void ZAZListener::zazContactInfo(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    LOG_EVT("ZAZ::UI:: receive conact info packet");
    AClient* client = m_netClient->client();
    AClient2* c2 = m_netClient->client2();
    // Decides which client the task addresses. With a second client of id 5 the last two arguments
    // are 0 and true if the main persona has a contacts list, and 5 and false if it has none.
    // Without a second client they are 0 and false.
    const bool mainHasList = client && client->mainPersona() && client->mainPersona()->contactsList();
    // A push never ends a synchronisation: it is not the last reply.
    auto* task = new ContactInfoTask(false, c2 && !mainHasList ? c2->id() : 0, c2 && mainHasList);
    try {
        task->readPacket(*packet);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad contact info packet: %s", e.what());
        // The task was never handed to a resolver, so the reference obtained from new has to be
        // dropped here.
        task->release();
        return;
    }
    resolverOf(channel).addTask(task);
}

void ZAZListener::zazSuggestedList(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    LOG_EVT("ZAZ::UI:: receive suggested list for channel %u", channel);
    auto* task = new SuggestedListTask();
    try {
        task->readPacket(packet);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad suggested list: %s", e.what());
        // Parsing comes before addTask so that a half-read list never reaches the resolver; the
        // failed task is released instead.
        task->release();
        return;
    }
    resolverOf(channel).addTask(task);
}

void ZAZListener::zazSubscriptionUpdate(uint64_t id, uint64_t version, UCP::PKT::KVPacket*)
{
    if (!alive()) return;
    LOG_EVT("ZAZ::UI:: receive subscription %llu update to version %llu", ull(id), ull(version));
    NetClient::Ptr nc = m_netClient;
    // Only the id and the version cross to the UI queue; the packet is not used, so its lifetime
    // does not matter here.
    nc->postToUI(0, [nc, id, version] {
        if (AClient* client = nc->client()) client->onSubscriptionUpdated(id, version);
    });
}

void ZAZListener::loadChatProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::loadChatProgress(%u)", cookie);
    if (!alive()) return;
    // On success the chat info is brought up to date with the open chat before the tracker task is
    // queued, so whoever waits for the request finds the loaded data. A failed load skips this and
    // still reaches the tracker below.
    if (result && result->code == ZAZ::ProgressStatus::Ok) {
        Resolver& r = resolverOf(channel);
        const ZAZ::UserChatID key(result->objectId, result->objectOwner);
        if (RefObj::Ptr<ZAZ::BaseChatImpl> open = r.sessionChat(key)) {
            AChatInfo* info = r.needChatInfo(key);
            if (info->syncWithZAZChat(*open, r)) AObjectInfo::publish(info, r);
        }
    }
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazStartRoomProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazStartRoomProgress(%u)", cookie);
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazRoomJoinProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazRoomJoinProgress()");
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazRoomKickProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazRoomKickProgress()");
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazRoomLeaveProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazRoomLeaveProgress()");
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazRoomSubjectProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazRoomSubjectProgress()");
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazShareHistoryProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazShareHistoryProgress()");
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazRoomUpdated(uint32_t channel, const ZAZ::RoomUpdateRecord* update)
{
    if (!update) return;
    // A 64-bit time stamp is logged as its upper and lower halves in decimal: 0x0000000500000007
    // appears as 5.7.
    LOG_EVT("ZAZ::Listener::zazRoomUpdated(" ZAZ_CHAT_FMT ", %u.%u, %s, %s)", ZAZ_CHAT_ARGS(update->chat),
            static_cast<uint32_t>(update->timeStamp >> 32), static_cast<uint32_t>(update->timeStamp),
            update->subject.c_str(), update->textTwo.c_str());
    if (!alive()) return;
    // Updates that arrive while the client is not connected are dropped altogether, with neither a
    // sync of the chat info nor a task.
    if (!m_netClient->isConnected()) {
        LOG_WRN("ZAZ:: Skip room update for not connected client");
        return;
    }
    Resolver& r = resolverOf(channel);
    if (RefObj::Ptr<ZAZ::BaseChatImpl> open = r.sessionChat(update->chat)) {
        // The info is synced and published only if the chat is open in the session and already
        // known to the resolver. The task after this block is queued in either case.
        if (AChatInfo* info = r.findChatInfo(update->chat); info && info->syncWithZAZChat(*open, r))
            AObjectInfo::publish(info, r);
    }
    r.addTask(new RoomUpdateTask(*update));
}

// Hands the task to the resolver in one of two ways. Callers pass the history flag of the record
// as sync, so a loaded record goes through runTask and a live one through addTask.
void ZAZListener::queueOrRun(uint32_t channel, ResolvTask* task, bool sync)
{
    Resolver& r = resolverOf(channel);
    if (sync)
        r.runTask(task);
    else
        r.addTask(task);
}

void ZAZListener::zazRoomJoined(uint32_t channel, const ZAZ::MembershipRecord* m)
{
    if (!m) return;
    LOG_EVT("ZAZ::Listener::zazRoomJoined(%u.%u, " ZAZ_CHAT_FMT ", %llu, %llu)",
            static_cast<uint32_t>(m->timeStamp >> 32), static_cast<uint32_t>(m->timeStamp), ZAZ_CHAT_ARGS(m->chat),
            ull(m->member), ull(m->actor));
    // The task is created only after alive() has passed, so no task is left without a resolver to
    // take it.
    if (alive()) queueOrRun(channel, new JoinTask(*m), m->historyLoad != 0);
}

void ZAZListener::zazRoomKick(uint32_t channel, const ZAZ::MembershipRecord* m)
{
    if (!m) return;
    LOG_EVT("ZAZ::Listener::zazRoomKick(%u.%u, " ZAZ_CHAT_FMT ", %llu by %llu)",
            static_cast<uint32_t>(m->timeStamp >> 32), static_cast<uint32_t>(m->timeStamp), ZAZ_CHAT_ARGS(m->chat),
            ull(m->member), ull(m->actor));
    // A kick is handled as a departure: it uses LeaveTask, and the record's actor names who caused
    // it.
    if (alive()) queueOrRun(channel, new LeaveTask(*m), m->historyLoad != 0);
}

void ZAZListener::zazChatGuestJoined(uint32_t channel, const ZAZ::GuestRecord* guest)
{
    if (!guest) return;
    LOG_EVT("ZAZ::Listener::zazChatGuestJoined(%llu, %s, %s) - %s", ull(guest->guest),
            Log::textSize(guest->info.textOne).c_str(), Log::textSize(guest->info.textTwo).c_str(),
            guest->history ? "LOAD" : "LIVE");
    // Guest events from history are logged and then ignored, unlike membership records, which are
    // also processed when they come from history.
    if (!guest->history && alive()) resolverOf(channel).addTask(new GuestJoinTask(*guest));
}

void ZAZListener::zazChatGuestLeave(uint32_t channel, const ZAZ::GuestRecord* guest)
{
    if (!guest) return;
    LOG_EVT("ZAZ::Listener::zazChatGuestLeave(%llu, %s, %s) %s", ull(guest->guest),
            Log::textSize(guest->info.textOne).c_str(), Log::textSize(guest->info.textTwo).c_str(),
            guest->history ? "LOAD" : "LIVE");
    // The same rule as for joining: only a live departure becomes a task.
    if (!guest->history && alive()) resolverOf(channel).addTask(new GuestLeaveTask(*guest));
}

void ZAZListener::zazChatMessageProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    // The log reads fields of the result, so it needs its own null test; queueTracker then tests
    // again for its own use.
    if (result)
        LOG_EVT("ZAZ::Listener::zazChatMessageProgress(%u, %u, %u.%u)", cookie, result->code,
                static_cast<uint32_t>(result->timeStamp >> 32), static_cast<uint32_t>(result->timeStamp));
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazConfInvProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazConfInvProgress(%u)", cookie);
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazMessageUserDataProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazMessageUserDataProgress(%u)", cookie);
    queueTracker(channel, cookie, result);
}

void ZAZListener::zazNotification(uint32_t channel, RefObj::Ptr<ZAZ::ChatNotification>& notification)
{
    if (!notification) return;
    const ZAZ::UserChatID& chat = notification->key;
    LOG_EVT("ZAZ::Listener::zazNotification from %llu to " ZAZ_CHAT_FMT " at %u.%u [%s]", ull(notification->senderId),
            ZAZ_CHAT_ARGS(chat), static_cast<uint32_t>(notification->timeStamp >> 32),
            static_cast<uint32_t>(notification->timeStamp), Log::textSize(notification->text).c_str());
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    AChatInfo* info = r.findChatInfo(chat);
    // A chat marked as removed is treated like an unknown one, so a late notification does not
    // reach a chat that is on its way out.
    if (!info || info->hasFlag(AChatInfo::MarkRemoved)) {
        LOG_DBG("ZAZ::UI ignore notification for not existing chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
        return;
    }
    r.addTask(new NotificationTask(notification.get()));
}

void ZAZListener::zazChatMessage(uint32_t channel, RefObj::Ptr<ZAZ::ChatMessage>& message)
{
    if (!message) return;
    LOG_EVT("ZAZ::Listener::zazChatMessage(%u.%u : %u.%u, req: %u)", static_cast<uint32_t>(message->timeStamp >> 32),
            static_cast<uint32_t>(message->timeStamp), static_cast<uint32_t>(message->secondTimeStamp >> 32),
            static_cast<uint32_t>(message->secondTimeStamp), message->cookie);
    if (alive()) queueOrRun(channel, new MessageTask(message.get()), message->historyLoad);
}

void ZAZListener::zazMessageUserData(uint32_t channel, RefObj::Ptr<ZAZ::MessageUserData>& data)
{
    if (!data) return;
    LOG_EVT("ZAZ::Listener::zazMessageUserData(%u.%u)", static_cast<uint32_t>(data->timeStamp >> 32),
            static_cast<uint32_t>(data->timeStamp));
    if (alive()) resolverOf(channel).addTask(new MUDTask(data.get()));
}

void ZAZListener::zazMRS(uint32_t channel, const ZAZ::ReadStatusRecord* status)
{
    if (!status) return;
    LOG_EVT("ZAZ::Listener::zazMRS(" ZAZ_CHAT_FMT ", %llu, %u.%u, %u.%u)", ZAZ_CHAT_ARGS(status->chat),
            ull(status->reader), static_cast<uint32_t>(status->timeStampOne >> 32),
            static_cast<uint32_t>(status->timeStampOne), static_cast<uint32_t>(status->timeStampTwo >> 32),
            static_cast<uint32_t>(status->timeStampTwo));
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    AChatInfo* info = r.findChatInfo(status->chat);
    if (!info) {
        LOG_DBG("ZAZ::UI ignore MRS for not loaded chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(status->chat));
        return;
    }
    // Read status is applied to the chat info at once, without a task, whereas the delivery status
    // in zazMDS goes through the queue.
    info->applyMRS(status->reader, ZAZ::MRSInfo{status->timeStampOne, status->timeStampTwo}, r);
}

void ZAZListener::zazMDS(uint32_t channel, const ZAZ::DeliveryStatusRecord* status)
{
    if (!status) return;
    LOG_EVT("ZAZ::Listener::zazMDS(" ZAZ_CHAT_FMT ", %u.%u, %u.%u)", ZAZ_CHAT_ARGS(status->chat),
            static_cast<uint32_t>(status->timeStampOne >> 32), static_cast<uint32_t>(status->timeStampOne),
            static_cast<uint32_t>(status->timeStampTwo >> 32), static_cast<uint32_t>(status->timeStampTwo));
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    // The lookup serves only as a filter: delivery status for a chat that is not loaded never
    // becomes a task.
    if (!r.findChatInfo(status->chat)) {
        LOG_DBG("ZAZ::UI ignore MDS for not loaded chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(status->chat));
        return;
    }
    ZAZ::DeliveryStatusRecord copy = *status;
    r.addTask(new MDSTask(copy));
}

void ZAZListener::zazChatConfig(uint32_t channel, const ZAZ::UserChatID* chat, uint32_t config)
{
    if (!chat) return;
    LOG_EVT("ZAZ::Listener::zazChatConfig(" ZAZ_CHAT_FMT ", %08X)", ZAZ_CHAT_ARGS(*chat), config);
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    // A config for a chat that is not loaded is dropped with a debug line, and nothing is kept for
    // a later load.
    if (AChatInfo* info = r.findChatInfo(*chat))
        info->setChatConfig(config, &r);
    else
        LOG_DBG("ZAZ::UI ignore ChatConfig for not loaded chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(*chat));
}

void ZAZListener::zazChatInfo(uint32_t channel, const ZAZ::UserChatID* chat, uint32_t value)
{
    if (!chat) return;
    LOG_EVT("ZAZ::Listener::zazChatInfo(" ZAZ_CHAT_FMT ", %u)", ZAZ_CHAT_ARGS(*chat), value);
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    // Value 1 activates the chat, 2 deactivates it and 3 touches it. Anything else is logged and
    // ignored.
    switch (value) {
    case 1:
        // Under a token login the chat is invalidated first, before the activation task is queued.
        if (m_netClient->isTokenLogin()) r.invalidateChat(r.needChatInfo(*chat));
        r.addTask(new ChatActivateTask(*chat, true));
        break;
    case 2: r.addTask(new ChatActivateTask(*chat, false)); break;
    case 3: r.addTask(new TouchChatTask(*chat)); break;
    default: LOG_PNC("ZAZ::UI unsupported chat info type %u", value); break;
    }
}

void ZAZListener::zazConfInvite(uint32_t channel, RefObj::Ptr<ZAZ::ConfInvite>& invite)
{
    if (!invite) return;
    LOG_EVT("ZAZ::Listener::zazConfInvite(%llu, %llu)", ull(invite->inviterId), ull(invite->value));
    if (alive()) resolverOf(channel).addTask(new ConfInviteTask(invite.get()));
}

void ZAZListener::zazOnShareHisotry(uint32_t channel, UCP::PKT::BasePacket* packet, bool history, bool historyLoad)
{
    // This test guards the reads at fixed offsets below. The last one takes 8 bytes at offset 64,
    // so kMinLength has to be at least 72 for them to stay within the packet.
    if (!packet || packet->size() < UCP::PKT::ShareHistory::kMinLength) return;
    // The record: the sharing user at 40, the member at 48, the event time at 56 and the member's
    // new joined value at 64.
    const uint64_t sharer = packet->u64At(40), member = packet->u64At(48), time = packet->u64At(56),
                   joined = packet->u64At(64);
    LOG_EVT("ZAZ::Listener::zazOnShareHisotry(%u, %llu : %llu : %u.%u)", channel, ull(sharer), ull(member),
            static_cast<uint32_t>(time >> 32), static_cast<uint32_t>(time));
    if (!alive()) return;
    Resolver& r = resolverOf(channel);
    // The packet supplies only the chat id; the user half of the key is the owner of the channel's
    // resolver.
    const ZAZ::UserChatID chat(packet->chatIDAt(16), r.ownerId());
    r.addTask(new ShareHistoryTask(chat, sharer, member, time, joined, history, historyLoad));
}

void ZAZListener::zazOnPhoneNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse* lookup)
{
    if (!lookup) return;
    // The number and the texts go through maskedNumber and textSize instead of being logged as
    // they are; a field added to this line needs the same treatment.
    LOG_EVT("ZAZ::Listener::zazOnPhoneNumberLookupResponse(%s, %s, %s, %s, %llu)",
            Log::maskedNumber(lookup->textOne).c_str(), Log::textSize(lookup->textTwo).c_str(),
            Log::textSize(lookup->textThree).c_str(), Log::textSize(lookup->textFour).c_str(), ull(lookup->userId));
    if (!alive()) return;
    NetClient::Ptr nc = m_netClient;
    ZAZ::PhoneNumberLookupResponse copy = *lookup;
    nc->postToUI(0, [nc, copy] { nc->ui_onPhoneNumberLookupResponse(copy); });
}

void ZAZListener::zazHistoryProgress(uint32_t channel, uint32_t cookie, uint32_t historyKind,
                                     ZAZ::ProgressStatus* result)
{
    LOG_EVT("ZAZ::Listener::zazHistoryProgress(%u, %u)", cookie, historyKind);
    if (!alive() || !result) return;
    Resolver& r = resolverOf(channel);
    // The answer to a Sync request goes through runTask, while other kinds that reach the tracker
    // are queued at the end of the method.
    if (historyKind == ZAZ::HistoryRequest::Sync) {
        r.runTask(new RequestTrackerTask(cookie, *result));
        return;
    }
    // A confirmed chat removal does not go to the request tracker. If the resolver still has the
    // chat info, that object finishes the removal; if not, the drop is posted with the key alone.
    if (historyKind == ZAZ::HistoryRequest::DropChat) {
        ZAZ::UserChatID chat(result->objectId, result->objectOwner);
        if (AChatInfo* info = r.findChatInfo(chat))
            info->onRemoveConfirmed(*m_netClient);
        else
            AChatInfo::postDropChat(*m_netClient, chat);
        return;
    }
    r.addTask(new RequestTrackerTask(cookie, *result));
}

void ZAZListener::zazRecentChatsProgress(uint32_t channel, uint32_t cookie, ZAZ::ProgressStatus* result, uint32_t)
{
    if (!alive() || !result) return;
    LOG_EVT("ZAZ::Listener::zazRecentChatsProgress %u", cookie);
    Resolver& r = resolverOf(channel);
    ZAZ::UserChatID chat(result->objectId, result->objectOwner);
    // A code other than Ok or Failed is an interim result describing one chat. It is passed to
    // needChatInfo and returns early, since a tracker task would answer the request too soon. For
    // example, three such results followed by Ok with value 3 give three needChatInfo calls and
    // one tracker task.
    if (result->code != ZAZ::ProgressStatus::Ok && result->code != ZAZ::ProgressStatus::Failed) {
        LOG_EVT("ZAZListener::zazRecentChatsProgress chat type: %u, cid: " ZAZ_CHAT_FMT ", ts: %u.%u",
                static_cast<uint32_t>(result->value),
                ZAZ_CHAT_ARGS(chat), static_cast<uint32_t>(result->timeStamp >> 32),
                static_cast<uint32_t>(result->timeStamp));
        r.needChatInfo(chat, result->timeStamp, false);
        return;
    }
    // Both final codes reach the tracker, so a failed request is answered too. With Ok, value now
    // holds the number of chats and no longer a chat type.
    r.addTask(new RequestTrackerTask(cookie, *result));
    if (result->code == ZAZ::ProgressStatus::Ok)
        LOG_DBG("ZAZListener::zazRecentChatsProgress receive %u chats", static_cast<uint32_t>(result->value));
    else
        LOG_PNC("ZAZListener::zazRecentChatsProgress error %u: %s", result->errorCode, result->text.c_str());
}

void ZAZListener::zazCallMessage(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    auto* task = new RecentCallsTask();
    try {
        // The packet is read here, during the callback, so that a malformed one is caught before
        // anything is queued.
        task->readPacket(packet);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad call message: %s", e.what());
        task->release();
        return;
    }
    resolverOf(channel).addTask(task);
}

void ZAZListener::zazPhoneCall(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    // The cast is unchecked, so the caller must pass only phone call packets. The command goes
    // directly to the call manager, without a task.
    resolverOf(channel).pcm().onPhoneCallCommand(*static_cast<UCP::PKT::PhoneCall*>(packet));
}

void ZAZListener::zazMeetingEvent(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    ResolvTask* task = nullptr;
    try {
        task = MMTask::makeMeetingEventTask(static_cast<UCP::PKT::MeetingPacket*>(packet));
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: bad meeting packet: %s", e.what());
    }
    // The task is still null if building it threw, and there is then nothing to release; a null
    // return from makeMeetingEventTask ends the same way.
    if (task) resolverOf(channel).addTask(task);
}

void ZAZListener::zazEvent(uint32_t channel, UCP::PKT::KVPacket* packet)
{
    if (!alive() || !packet) return;
    // EventTask::make may return null, in which case the event is dropped without a log line.
    if (ResolvTask* task = EventTask::make(*packet)) resolverOf(channel).addTask(task);
}

} // namespace ZAZ::UI

/*
 * Keeps one persona's network-side users, chats and guests, and passes its tasks to the UI in
 * order as their objects become resolved. addTask holds tasks while the resolver is locked;
 * runTask lets a task name its objects and appends it to the active list; runTasks posts ready
 * tasks from the front and starts a resolve request for what is missing. The request's outcome
 * leads to another runTasks, a delayed retry or a disconnect. reset locks the resolver again and
 * drops unfinished work, and unlock lets the held tasks go.
 */
#include "ZAZ/UI/Session/Resolver.h"

#include "Exception.h"
#include "Log/Log.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/APIRequest.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/LoginOkTask.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Session/ResolvTask.h"
#include "ZAZ/UI/Session/ResolverDbg.h"
#include "ZAZ/UI/Session/SessionReadyTask.h"
#include "ZAZ/UI/Session/SubChannelTask.h"
#include "ZAZ/UI/Session/UnlockObjectTask.h"
#include "ZAZ/UI/Contacts/ZAZSyncRosterRequest.h"

#include <algorithm>
#include <exception>

namespace ZAZ::UI {

namespace {

const char* yesNo(bool v)
{
    return v ? "YES" : "NO";
}

// Removes the first match; an item that is not in the list is no error.
template <class T>
void unlink(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

Resolver::Resolver(NetClient* netClient) : m_netClient(netClient), m_pcm(std::make_unique<NetPCM>())
{
    LOG_MA1("ZAZ::UI::Resolver[%p]::Resolver()", static_cast<void*>(this));
}

Resolver::~Resolver()
{
    LOG_MA1("ZAZ::UI::Resolver[%p]::~Resolver()", static_cast<void*>(this));
    abortTasks();
    // Guests may outlive the resolver through other references, so their pointers back to it are
    // cleared first.
    for (AGuestInfo* g : m_unresolvedGuests) g->resolver = nullptr;
    m_unresolvedGuests.clear();
    if (m_retryWait) m_retryWait->cancel();
    m_requests.clear();
}

void Resolver::detach()
{
    if (m_flags & RequestPending) cancelResolveRequest();
    // From here on the resolver is inert: added tasks are released, and a runTasks already posted
    // returns at once.
    m_netClient = nullptr;
    if (m_retryWait) {
        m_retryWait->cancel();
        m_retryWait = nullptr;
    }
}

ResolverDbg& Resolver::dbg()
{
    if (!m_dbg) m_dbg = std::make_unique<ResolverDbg>(*this);
    return *m_dbg;
}

bool Resolver::isMain() const noexcept
{
    // Without a NetClient there is no main resolver to compare with, so channel 0 decides.
    return m_netClient ? m_netClient->mainResolver() == this : m_channel == 0;
}

Resolver* Resolver::mainResolver() const
{
    return m_netClient ? m_netClient->mainResolver() : nullptr;
}

// --- Tasks

void Resolver::addTask(ResolvTask* task)
{
    if (!task) return;
    // The creator's reference was handed over, so it has to be released on this path too.
    if (!m_netClient) {
        task->release();
        return;
    }
    // A held task has not named its objects yet; unlock passes it to runTask in order of arrival.
    if (isLocked()) {
        m_queued.push_back(RefObj::Ptr<ResolvTask>::adopt(task));
        return;
    }
    runTask(task);
}

void Resolver::runTask(ResolvTask* task)
{
    if (!task) return;
    if (!m_netClient) {
        task->release();
        return;
    }
    // The task is told through onDropped before its reference goes, so that it can undo what it
    // had prepared.
    if (!m_netClient->ready()) {
        LOG_WRN("ZAZ::UI::Resolver[%p] drop task %p for disconected client", static_cast<void*>(this),
                static_cast<void*>(task));
        task->onDropped();
        task->release();
        return;
    }
    // Must come before the push below. If this call adds a new user, addUserInfo runs an
    // UnlockObjectTask that enters the list first, giving for example [UnlockObjectTask, this
    // task], so the object's own task goes ahead of the one that asked for it.
    task->requestObjects(*this);
    task->refresh(*this);
    m_active.push_back(RefObj::Ptr<ResolvTask>::adopt(task));
    // A run is posted when the list was empty before. With tasks already waiting, the run posted
    // for them or the end of the resolve request takes care of this one. Tasks added while
    // disconnected or without a channel are started by onClientConnected.
    if (m_active.size() == 1 && m_netClient->isConnected() && m_channel != kNoChannel && !(m_flags & RequestPending) &&
        m_retryCount == 0)
        postRunTasks();
}

void Resolver::postRunTasks()
{
    if (!m_netClient) return;
    // The posted function holds a reference, so the resolver outlives the wait in the loop's
    // queue.
    Ptr self(this);
    m_netClient->postToIO([self] { self->runTasks(); });
}

void Resolver::runTasks()
{
    if (!m_netClient) return;
    Ptr keep(this);
    // Strictly from the front: a task that is not ready holds back the ready ones behind it, which
    // keeps UI steps in order. m_netClient is tested again because a task may lead to detach.
    while (!m_active.empty() && m_netClient && m_active.front()->isReady(*this)) {
        const RefObj::Ptr<ResolvTask> task = std::move(m_active.front());
        // Removed before it is scheduled, so a task that throws is logged and not tried again, and
        // the ones behind it still run.
        m_active.pop_front();
        LOG_DBG("ZAZ::UI::Resolver[%p] run first ready task %s", static_cast<void*>(this), task->taskName().c_str());
        try {
            task->scheduleUI(*m_netClient, *this);
        } catch (const std::exception& e) {
            LOG_PNC("ZAZ::UI::Resolver[%p] error in ResolvTask [%s]: %s", static_cast<void*>(this),
                    task->taskName().c_str(), e.what());
        } catch (...) {
            LOG_PNC("ZAZ::UI::Resolver[%p] error in ResolvTask [%s]: %s", static_cast<void*>(this),
                    task->taskName().c_str(), "UNKNOWN");
        }
    }
    if (!m_netClient) return;
    if (!m_active.empty())
        LOG_DBG("ZAZ::UI::Resolver[%p] remain first not ready task %s (total: %u)", static_cast<void*>(this),
                m_active.front()->taskName().c_str(), static_cast<uint32_t>(m_active.size()));
    // Session events can resolve objects without a request, so the lists are trimmed before
    // deciding whether one is needed.
    std::erase_if(m_unresolvedUsers, [](ANetUserInfo* u) { return u->isResolved(); });
    std::erase_if(m_unresolvedChats, [](AChatInfo* c) { return c->isResolved(); });
    // Works on a copy that holds references, because refresh may add tasks, which would invalidate
    // iterators into m_active.
    const std::vector<RefObj::Ptr<ResolvTask>> active(m_active.begin(), m_active.end());
    for (const auto& t : active) t->refresh(*this);
    if (!m_unresolvedUsers.empty() || !m_unresolvedChats.empty()) {
        // One request at a time. A nonzero retry count means that a retry is waiting, which counts
        // as a request under way.
        if ((m_flags & RequestPending) || m_retryCount != 0) {
            LOG_DBG("ZAZ::UI::Resolver[%p] have pending resolve request", static_cast<void*>(this));
            return;
        }
        // Opens one busy period that spans the retries as well: onRetryTimer goes straight to
        // resolveObjects and does not start another.
        m_netClient->io_ioStarted();
        resolveObjects();
    } else if (!m_active.empty()) {
        // Nothing is left to request, so no reply would come to wake the waiting task; this is
        // reported as an error instead of waiting forever.
        LOG_PNC("ZAZ::UI::Resolver[%p] all objects is resolved, but have uncompleted tasks", static_cast<void*>(this));
        reportError(0x10005, "All objects is resolved, but have uncompleted tasks");
    }
}

void Resolver::abortTasks()
{
    for (auto& t : m_active) {
        LOG_DBG("ZAZ::UI::Resolver[%p] abort active task %p", static_cast<void*>(this), static_cast<void*>(t.get()));
        // Each reference is dropped right after its log line, so tasks go in list order, active
        // ones before queued ones.
        t = nullptr;
    }
    m_active.clear();
    for (auto& t : m_queued) {
        LOG_DBG("ZAZ::UI::Resolver[%p] abort queued task %p", static_cast<void*>(this), static_cast<void*>(t.get()));
        t = nullptr;
    }
    m_queued.clear();
}

// --- Resolving

void Resolver::resolveObjects()
{
    LOG_DBG("ZAZ::UI::Resolver[%p] do resolve objects ...", static_cast<void*>(this));
    // Set before sending, so that an outcome reported from within the send finds the flag and can
    // clear it.
    m_flags |= RequestPending;
    if (!sendResolveRequest()) {
        LOG_PNC("ZAZ::UI::Resolver[%p] Fail start resolve request", static_cast<void*>(this));
        m_flags &= ~RequestPending;
        reportError(0x10005, "Fail start resolve request");
    }
}

void Resolver::onResolveCompleted()
{
    m_flags &= ~RequestPending;
    if (!m_netClient) {
        LOG_DBG("ZAZ::UI::Resolver[%p] resolve request completed, but client is inactive", static_cast<void*>(this));
        return;
    }
    LOG_EVT("ZAZ::UI::Resolver[%p] resolve request completed", static_cast<void*>(this));
    uint32_t resolved = 0, remain = 0;
    auto pass = [&](auto& list) {
        for (auto it = list.begin(); it != list.end();) {
            auto* obj = *it;
            // Lets the object judge itself by the data received. One that needs no further
            // resolving leaves the list even if it is not resolved, but then it is not published.
            obj->checkResolved(*this);
            if (obj->needsResolve()) {
                ++remain;
                ++it;
                continue;
            }
            it = list.erase(it);
            // Guests alone carry a pointer back to the resolver; it is valid just as long as they
            // are in the unresolved list.
            if constexpr (std::is_same_v<std::remove_pointer_t<std::decay_t<decltype(obj)>>, AGuestInfo>)
                obj->resolver = nullptr;
            if (obj->isResolved()) AObjectInfo::publish(obj, *this);
            ++resolved;
        }
    };
    pass(m_unresolvedUsers);
    pass(m_unresolvedChats);
    pass(m_unresolvedGuests);
    LOG_EVT("ZAZ::UI::Resolver[%p] %u objects resolved, remain %u", static_cast<void*>(this), resolved, remain);
    // Some progress is enough. With three users asked for and one resolved, the count returns to 0
    // and the next runTasks requests the other two. With none resolved and two remaining, the
    // round counts as a failure. An empty round passes.
    if (resolved > 0 || remain == 0) {
        m_retryCount = 0;
        m_netClient->io_ioFinished();
        LOG_DBG("ZAZ::UI::Resolver[%p] resolve proceses, post runTasks ...", static_cast<void*>(this));
        postRunTasks();
        return;
    }
    for (ANetUserInfo* u : m_unresolvedUsers)
        LOG_EVT("ZAZ::UI::Resolver[%p] user %llu not resolved", static_cast<void*>(this),
                static_cast<unsigned long long>(u->userId));
    for (AGuestInfo* g : m_unresolvedGuests)
        LOG_EVT("ZAZ::UI::Resolver[%p] guest %llu not resolved", static_cast<void*>(this),
                static_cast<unsigned long long>(g->userId));
    for (AChatInfo* c : m_unresolvedChats)
        LOG_EVT("ZAZ::UI::Resolver[%p] chat " ZAZ_CHAT_FMT " not resolved", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(c->chatId()));
    // A reply that resolved nothing shares the retry limit with failed requests, so the same
    // question is not repeated without end.
    onResolveFailed(1, "Zero objects was resolved");
}

void Resolver::onResolveFailed(uint32_t code, const std::string& text)
{
    m_flags &= ~RequestPending;
    if (!m_netClient) return;
    const bool connected = m_netClient->isConnected();
    LOG_FLT("ZAZ::UI::Resolver[%p] failed code %u [%s] (client connected: %s)", static_cast<void*>(this), code,
            text.c_str(), connected ? "YEs" : "NO");
    // No retry while disconnected; onClientConnected starts the waiting tasks again.
    if (!connected) return;
    // With attempts at 3, for example, the first and second failure each set the timer and the
    // third gives up, so three requests are sent in all.
    if (++m_retryCount < attempts) {
        LOG_DBG("ZAZ::UI::Resolver[%p] setup retry timer in %u msec", static_cast<void*>(this), retryDelayMs);
        if (m_retryWait) m_retryWait->cancel();
        Ptr self(this);
        m_retryWait = m_netClient->clock().wait(retryDelayMs, [self] { self->onRetryTimer(); });
        return;
    }
    // Back to 0 before the error is reported, or later tasks would take the old count for a
    // waiting retry.
    m_retryCount = 0;
    m_netClient->io_ioFinished();
    reportError(code, text);
}

void Resolver::onRetryTimer()
{
    // Cleared first, so that a failure inside resolveObjects can store a new wait here.
    m_retryWait = nullptr;
    // A count of 0 means the waiting retry was overtaken, for instance by reset, so there is
    // nothing to repeat.
    if (m_netClient && m_retryCount != 0) {
        LOG_DBG("ZAZ::UI::Resolver[%p] retry resolve", static_cast<void*>(this));
        resolveObjects();
    } else {
        LOG_DBG("ZAZ::UI::Resolver[%p] ignore retry timer", static_cast<void*>(this));
    }
}

// Treated as fatal for the connection: the error is posted to the client, then the session is
// disconnected. The code and text go into the detail fields, while the main text stays the same.
void Resolver::reportError(uint32_t code, const std::string& text)
{
    if (!m_netClient) return;
    auto error = makeRef<ZAZ::Error>(3);
    std::string first = "Resolve objects";
    error->set(3, first);
    error->detailCode = code;
    error->detailText = text;
    m_netClient->io_postError(error);
    if (ZAZ::Client* session = m_netClient->session()) session->disconnect();
}

// --- Objects

ANetUserInfo* Resolver::addUserInfo(uint64_t uid)
{
    ANetUserInfo* info = createUserInfo(uid, nullptr);
    // The map takes over the reference that createUserInfo returned; the unresolved list below
    // holds plain pointers, which rely on it.
    m_users[uid] = RefObj::Ptr<ANetUserInfo>::adopt(info);
    // Three cases: an unresolved user is listed for the next request and gets an unlock task; a
    // resolved one already bound to the UI is published at once; a resolved one not yet bound gets
    // just the unlock task.
    if (!info->isResolved()) {
        m_unresolvedUsers.push_back(info);
    } else if (info->hasFlag(AObjectInfo::UIBound)) {
        AObjectInfo::publish(info, *this);
        return info;
    }
    runTask(new UnlockObjectTask(info));
    return info;
}

// Returns an existing info or creates one, so the caller gets no null. An existing one is also
// published, but only while connected.
ANetUserInfo* Resolver::needUserInfo(uint64_t uid)
{
    auto it = m_users.find(uid);
    if (it != m_users.end()) {
        if (m_netClient && m_netClient->isConnected()) AObjectInfo::publish(it->second.get(), *this);
        return it->second.get();
    }
    // Covers an own info that the map does not hold, so that no second object is made for the
    // persona's owner.
    if (uid == m_owner && m_ownInfo) return m_ownInfo.get();
    return addUserInfo(uid);
}

// A plain lookup: it creates and publishes nothing, and returns null for an unknown id.
ANetUserInfo* Resolver::findUserInfo(uint64_t uid) const
{
    if (uid == m_owner && m_ownInfo) return m_ownInfo.get();
    auto it = m_users.find(uid);
    return it == m_users.end() ? nullptr : it->second.get();
}

AChatInfo* Resolver::needChatInfo(const ZAZ::UserChatID& chat, uint64_t activity, bool onDemand)
{
    auto it = m_chats.find(chat);
    if (it != m_chats.end()) {
        AChatInfo* info = it->second.get();
        // The first use after a reset is what starts a chat's renewal.
        checkReResolve(info);
        // Activity 0 means the caller has no time to report, and the stored one stays untouched.
        if (activity != 0) info->touch(activity, true, m_netClient);
        AObjectInfo::publish(info, *this);
        return info;
    }
    LOG_DBG("ZAZ::UI::Resolver[%p] add new info object for chat " ZAZ_CHAT_FMT, static_cast<void*>(this),
            ZAZ_CHAT_ARGS(chat));
    AChatInfo* info = createChatInfo(chat);
    // Bit 0 of the flags records whether the chat was asked for on demand; it is set or cleared
    // for new chats only.
    if (onDemand)
        info->data.globalFlags |= 1u;
    else
        info->data.globalFlags &= ~1u;
    // Filed before the sync below, so a lookup of the same chat during the sync finds this object
    // and does not create another.
    m_chats[chat] = AChatInfo::Ptr::adopt(info);
    info->touch(activity, true, nullptr);
    // A chat already open in the session can supply the data at once, which may spare a resolve
    // request.
    if (RefObj::Ptr<ZAZ::BaseChatImpl> open = sessionChat(chat)) {
        LOG_DBG("ZAZ::UI::Resolver[%p] chat " ZAZ_CHAT_FMT " found in ZAZ chat manager", static_cast<void*>(this),
                ZAZ_CHAT_ARGS(chat));
        info->syncWithZAZChat(*open, *this);
    }
    if (!info->isResolved()) {
        m_unresolvedChats.push_back(info);
    } else if (info->hasFlag(AObjectInfo::UIBound)) {
        AObjectInfo::publish(info, *this);
        return info;
    }
    runTask(new UnlockObjectTask(info));
    return info;
}

// Null when there is no client, session or session implementation; otherwise the answer of the
// session's chat manager, as a counted reference.
RefObj::Ptr<ZAZ::BaseChatImpl> Resolver::sessionChat(const ZAZ::UserChatID& chat) const
{
    ZAZ::Client* session = m_netClient ? m_netClient->session() : nullptr;
    if (!session || !session->impl()) return nullptr;
    return session->impl()->chatManager().findChat(chat);
}

// A lookup with a side effect: a chat marked by reset is put back to unresolved and gets an unlock
// task. It does not create chats.
AChatInfo* Resolver::findChatInfo(const ZAZ::UserChatID& chat)
{
    auto it = m_chats.find(chat);
    if (it == m_chats.end()) return nullptr;
    checkReResolve(it->second.get());
    return it->second.get();
}

void Resolver::checkReResolve(AChatInfo* chat)
{
    // reset marks resolved chats, and the work waits until a chat is next used, so chats nobody
    // touches cost no request after a reconnect.
    if (!chat->hasFlag(AChatInfo::ReResolvePending)) return;
    LOG_DBG("ZAZ::UI::Resolver[%p] need re resolve chat " ZAZ_CHAT_FMT, static_cast<void*>(this),
            ZAZ_CHAT_ARGS(chat->chatId()));
    // Clearing the pending mark here lets the chat enter the unresolved list once per reset,
    // however often it is looked up.
    chat->clearFlag(AObjectInfo::Resolved | AChatInfo::InfoReceived | AChatInfo::ReResolvePending);
    m_unresolvedChats.push_back(chat);
    runTask(new UnlockObjectTask(chat));
}

AGuestInfo* Resolver::needGuestInfo(const ZAZ::UserChatID& chat, uint64_t guestId)
{
    // Creates the chat if needed. Activity 0 leaves the time of an existing chat alone.
    AChatInfo* info = needChatInfo(chat, 0, false);
    auto it = info->data.guests.find(guestId);
    if (it != info->data.guests.end()) return it->second.get();
    AGuestInfo* guest = createGuestInfo(info, guestId);
    const bool added = info->addGuestInfo(guest);
    guest->release(); // the chat info's map holds it
    // The new object may already be gone after the release above, so the one that is in the map is
    // returned.
    if (!added) {
        LOG_PNC("ZAZ::AChatInfo[%p] guest %llu already present", static_cast<void*>(info),
                static_cast<unsigned long long>(guestId));
        return info->findGuestInfo(guestId);
    }
    if (!guest->isResolved()) {
        // Set when the guest enters the list and cleared when it leaves, so the guest can be
        // removed through removeGuestInfo.
        guest->resolver = this;
        m_unresolvedGuests.push_back(guest);
    } else if (info->hasFlag(AObjectInfo::UIBound)) {
        // A guest that is resolved from the start takes over the bound state of its chat, so that
        // it can be published right away.
        guest->setFlag(AObjectInfo::UIBound);
        AObjectInfo::publish(guest, *this);
    }
    return guest;
}

void Resolver::removeGuestInfo(AGuestInfo* guest)
{
    unlink(m_unresolvedGuests, guest);
    guest->resolver = nullptr;
}

void Resolver::invalidateChat(AChatInfo* chat)
{
    // Back to unresolved with version 0: the next entry or room sync is taken whatever its version.
    if (!chat->invalidate()) {
        LOG_DBG("ZAZ::UI::Resolver[%p] chat " ZAZ_CHAT_FMT " is not yet resolved, skip invalidate",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(chat->chatId()));
        return;
    }
    // A chat open in the session may fill the info again on the spot, in which case it is
    // published below without a request.
    if (RefObj::Ptr<ZAZ::BaseChatImpl> open = sessionChat(chat->chatId())) {
        LOG_DBG("ZAZ::UI::Resolver[%p] chat " ZAZ_CHAT_FMT " found in ZAZ chat manager on invalidate, resync",
                static_cast<void*>(this), ZAZ_CHAT_ARGS(chat->chatId()));
        chat->syncWithZAZChat(*open, *this);
    }
    chat->checkResolved(*this);
    if (chat->isResolved()) {
        AObjectInfo::publish(chat, *this);
    } else {
        LOG_DBG("ZAZ::UI::Resolver[%p] re-resolve chat " ZAZ_CHAT_FMT, static_cast<void*>(this),
                ZAZ_CHAT_ARGS(chat->chatId()));
        // The chat may be listed already, and a second entry would put it into the request twice.
        // It is only listed here; the request goes out with the next runTasks.
        if (std::find(m_unresolvedChats.begin(), m_unresolvedChats.end(), chat) == m_unresolvedChats.end())
            m_unresolvedChats.push_back(chat);
    }
}

// --- Persona steps

void Resolver::initPersona(uint64_t owner, uint32_t channel)
{
    LOG_EVT("ZAZ::UI::Resolver[%p]::initPersona(%llu, %u)", static_cast<void*>(this),
            static_cast<unsigned long long>(owner), channel);
    m_owner = owner;
    m_channel = channel;
    m_pcm->setPersonaId(owner);
    // For channel 0 the ids are recorded and nothing more; the shared call manager, the persona on
    // the main client and the second client's sync concern the other channels.
    if (channel == 0 || !m_netClient) return;
    if (Resolver* main = mainResolver(); main && main != this) m_pcm->setManager(main->pcm().manager());
    NetClient::Ptr nc(m_netClient);
    // Captures the id and the NetClient but not the resolver, which must not be touched on the UI
    // thread.
    nc->postToUI(0, [nc, owner] {
        if (AClient* client = nc->client()) client->needPersona(owner);
    });
    syncClient2();
}

// Group membership is emptied so that the coming roster builds it afresh; otherwise groups a user
// has left would remain.
void Resolver::prepareRosterSync()
{
    LOG_EVT("ZAZ::UI prepare roster to sync");
    clearRosterGroups();
}

void Resolver::clearRosterGroups()
{
    for (auto& [uid, info] : m_users) info->clearSyncGroups();
    // The own info is cleared separately in case the map does not hold it.
    if (m_ownInfo) m_ownInfo->clearSyncGroups();
}

void Resolver::requestRoster()
{
    if (!m_netClient) return;
    LOG_INF("ZAZ::UI::Resolver[%p] request roster for persona %llu", static_cast<void*>(this),
            static_cast<unsigned long long>(m_owner));
    auto* request = new ZAZSyncRosterRequest(this);
    request->doSend();
    clearRosterGroups();
}

void Resolver::onClientConnected(uint32_t channel)
{
    if (!m_netClient) return;
    // Must be set before the steps below: tasks start running only with a channel, and
    // SessionReadyTask carries it.
    m_channel = channel;
    LOG_DBG("ZAZ::UI::Resolver[%p] client connected with channel %u", static_cast<void*>(this), channel);
    if (m_netClient->isTokenLogin()) {
        runTask(new LoginOkTask());
    } else {
        // reset may have dropped an unresolved own info, so it is taken from the map again or
        // created. A resolved one is kept.
        if (!(m_ownInfo && m_ownInfo->isResolved())) {
            m_ownInfo = nullptr;
            auto it = m_users.find(m_owner);
            if (it != m_users.end()) {
                if (m_netClient->isConnected()) AObjectInfo::publish(it->second.get(), *this);
                m_ownInfo = it->second;
            } else {
                m_ownInfo.reset(addUserInfo(m_owner));
            }
        }
        if (m_netClient->flags() & NetClient::RequestRoster) {
            // RosterReceived survives reset, so this is a reconnect with a known roster: login is
            // announced at once and the fresh roster is requested in unlock. On the first
            // connection the login has to wait for the roster.
            if (m_flags & RosterReceived) {
                m_flags |= RosterAfterUnlock;
                if (isMain()) runTask(new LoginOkTask());
            } else {
                requestRoster();
            }
        } else {
            LOG_EVT("ZAZ::UI drain missed roster members");
            // No roster will be requested, so the users' sync is closed here, and login and
            // session are announced without waiting.
            for (auto& [uid, info] : m_users) info->finishRosterSync(*this);
            runTask(new LoginOkTask());
            runTask(new SessionReadyTask(m_owner, static_cast<int32_t>(m_channel)));
        }
    }
    // Tasks added before the connection posted no run of their own. If a request or retry is under
    // way, its end posts the run instead.
    const bool idle = !(m_flags & RequestPending) && m_retryCount == 0;
    if (!m_active.empty() && idle) {
        LOG_DBG("ZAZ::UI::Resolver[%p] have active task, post runTasks ...", static_cast<void*>(this));
        postRunTasks();
    } else {
        LOG_DBG("ZAZ::UI::Resolver[%p] don't post runTasks (%i,%i)", static_cast<void*>(this), m_active.empty() ? 0 : 1,
                idle ? 1 : 0);
    }
}

void Resolver::onRosterReceived()
{
    if (!m_netClient) return;
    LOG_INF("ZAZ::UI::Resolver[%p] roster for persona %llu received", static_cast<void*>(this),
            static_cast<unsigned long long>(m_owner));
    m_flags &= ~RosterAfterUnlock;
    for (auto& [uid, info] : m_users) info->finishRosterSync(*this);
    // Later rosters update the users above and stop here, so the announcements below are made
    // once.
    if (m_flags & RosterReceived) return;
    m_flags |= RosterReceived;
    Resolver* main = mainResolver();
    if (isMain()) {
        runTask(new LoginOkTask());
        // Resolvers that became ready before the main roster could not announce it, so the main
        // resolver catches up for them now, sub-channel before session.
        for (Resolver* r : m_netClient->resolverList()) {
            if (r == this) continue;
            if (r->m_flags & SubChannelReady)
                runTask(new SubChannelTask(r->m_owner, static_cast<int32_t>(r->m_channel), r->m_subChannelName));
            if ((r->m_flags & SessionReady) && r->hasRoster())
                runTask(new SessionReadyTask(r->m_owner, static_cast<int32_t>(r->m_channel)));
        }
    }
    // The session is announced once its own roster, the main roster and the session itself are all
    // there, by whichever comes last. If the session is ready first, then the main roster arrives,
    // then this one, the first two send nothing and this line does. For the main resolver it
    // covers its own session.
    if (main && main->hasRoster() && (m_flags & SessionReady))
        main->runTask(new SessionReadyTask(m_owner, static_cast<int32_t>(m_channel)));
}

void Resolver::onSubChannelReady(const std::string& name)
{
    m_subChannelName = name;
    // Name and flag are stored even if the main roster is missing, since onRosterReceived reads
    // them later. The task runs on the main resolver, so it stays behind that one's login task.
    m_flags |= SubChannelReady;
    Resolver* main = mainResolver();
    if (main && main->hasRoster()) main->runTask(new SubChannelTask(m_owner, static_cast<int32_t>(m_channel), name));
}

void Resolver::onSessionReady()
{
    if (!m_netClient) return;
    m_flags |= SessionReady;
    m_pcm->onResolverRun();
    m_events.onSessionReady(*this);
    Resolver* main = mainResolver();
    if (hasRoster() && main && main->hasRoster())
        main->runTask(new SessionReadyTask(m_owner, static_cast<int32_t>(m_channel)));
    std::vector<RefObj::Ptr<APIRequest>> queued;
    // Swapped out first. SessionReady is already set, so a request queued during this loop is sent
    // directly and does not join the list being walked.
    queued.swap(m_requests);
    for (auto& r : queued) {
        sendQueuedRequest(r.get());
        r = nullptr;
    }
}

void Resolver::sendQueuedRequest(APIRequest* request)
{
    LOG_DBG("ZAZ::UI %s[%p] run ...", request->name(), static_cast<void*>(request));
    // The channel may not have been known when the request was queued, so it is put into the
    // packet just before sending; numbers above 255 are left out.
    if (m_channel <= 0xFF) request->packet()->orChannel(m_channel);
    // The send gets a reference of its own, because the holder of the queued request releases its
    // one afterwards.
    request->addRef();
    request->doSend();
}

void Resolver::unlock()
{
    LOG_INF("ZAZ::UI::Resolver[%p] unlock for persona %llu with %u queued tasks", static_cast<void*>(this),
            static_cast<unsigned long long>(m_owner), static_cast<uint32_t>(m_queued.size()));
    // Cleared before the queue is emptied, so that tasks added meanwhile are run and not queued
    // again.
    m_flags &= ~Locked;
    m_pcm->unlock();
    if (m_netClient && m_netClient->client2()) {
        AClient2* c2 = m_netClient->client2();
        NetClient::Ptr nc(m_netClient);
        // The second client is remembered by number and looked up again on its UI thread, where it
        // may have been replaced.
        uint32_t number = c2->id();
        uint64_t owner = m_owner;
        int32_t channel = static_cast<int32_t>(m_channel);
        nc->postToUI(number, [nc, number, owner, channel] {
            auto [client2, serves] = nc->findClient2(number);
            if (serves) client2->onPersonaReady(owner, channel);
        });
    }
    for (auto& [id, chat] : m_chats) chat->clearFlag(AChatInfo::SyncCheckPending);
    std::deque<RefObj::Ptr<ResolvTask>> queued;
    queued.swap(m_queued);
    // detach gives up the queue's reference without releasing it, and runTask takes it over.
    for (auto& t : queued) runTask(t.detach());
    // The roster that onClientConnected put off for a reconnect is requested now, after the held
    // tasks.
    if (m_flags & RosterAfterUnlock) requestRoster();
}

// Brings the resolver back to its state before a connection while keeping resolved users, chats
// and the received roster. It stays locked until unlock.
void Resolver::reset()
{
    if (!isMain()) m_channel = kNoChannel;
    abortTasks();
    m_flags &= ~(SubChannelReady | SessionReady);
    m_flags |= Locked;
    // Unresolved objects are dropped from the maps, so the next need creates them anew. The lists
    // hold plain pointers and must be emptied right after.
    for (ANetUserInfo* u : m_unresolvedUsers) {
        LOG_DBG("ZAZ::UI::Resolver[%p] drop unresolved user %p", static_cast<void*>(this), static_cast<void*>(u));
        if (m_ownInfo.get() == u) m_ownInfo = nullptr;
        m_users.erase(u->userId);
    }
    m_unresolvedUsers.clear();
    for (AChatInfo* c : m_unresolvedChats) {
        LOG_DBG("ZAZ::UI::Resolver[%p] drop unresolved chat %p", static_cast<void*>(this), static_cast<void*>(c));
        m_chats.erase(c->chatId());
    }
    m_unresolvedChats.clear();
    for (auto& [uid, info] : m_users) info->resetStatus();
    if (m_ownInfo) m_ownInfo->resetStatus();
    for (auto& [id, chat] : m_chats) chat->setFlag(AChatInfo::SyncCheckPending);
    // Remembered before anything is cleared: a running request or a waiting retry means the busy
    // period is still open, and it is closed once, not once for each.
    const bool pending = (m_flags & RequestPending) != 0;
    if ((pending || m_retryCount != 0) && m_netClient) m_netClient->io_ioFinished();
    m_retryCount = 0;
    if (m_retryWait) {
        m_retryWait->cancel();
        m_retryWait = nullptr;
    }
    if (pending) {
        cancelResolveRequest();
        m_flags &= ~RequestPending;
    }
    // Resolved chats may be out of date after the gap, so they are marked and renewed on next use
    // by checkReResolve; chats marked as removed are left out.
    for (auto& [id, chat] : m_chats)
        if (chat->isResolved() && !chat->hasFlag(AChatInfo::MarkRemoved)) chat->setFlag(AChatInfo::ReResolvePending);
    m_pcm->onResolverReset(isMain());
    m_events.reset();
    std::vector<RefObj::Ptr<APIRequest>> queued;
    // SessionReady is already cleared, so a request queued during an abort lands in the new list
    // and waits for the next session.
    queued.swap(m_requests);
    for (auto& r : queued) {
        r->abort();
        r = nullptr;
    }
}

void Resolver::onEvents(uint64_t flushStamp)
{
    m_events.onFlushTime(*this, flushStamp, false);
}

// A null owner or info leaves the stored value as it is, so the two can arrive separately; the
// group entry is created on first mention. The info is copied, and the caller keeps its own.
void Resolver::setGroupInfo(uint64_t groupId, const uint64_t* owner, const ContactInfo* info)
{
    RosterGroup& group = m_groups[groupId];
    if (owner) group.owner = *owner;
    if (info) {
        group.info = makeRef<ContactInfo>();
        group.info->assign(*info, true);
    }
}

void Resolver::removeGroup(uint64_t groupId)
{
    for (auto& [uid, info] : m_users)
        if (info->removeGroup(groupId)) AObjectInfo::publish(info.get(), *this);
}

void Resolver::queueRequest(APIRequest* request)
{
    // Adds a reference and leaves the caller's alone, unlike addTask, which takes it over.
    RefObj::Ptr<APIRequest> held(request);
    if (m_flags & SessionReady) {
        sendQueuedRequest(request);
        return;
    }
    LOG_DBG("ZAZ::UI %s[%p] add to queue ...", request->name(), static_cast<void*>(request));
    m_requests.push_back(std::move(held));
}

void Resolver::cancelRequest(APIRequest* request)
{
    auto it = std::find(m_requests.begin(), m_requests.end(), request);
    // Requests that were already sent are no longer in the list and cannot be cancelled here.
    if (it == m_requests.end()) {
        LOG_WRN("ZAZ::UI %s[%p] not found for cancel ...", request->name(), static_cast<void*>(request));
        return;
    }
    // Keeps the request alive past the erase until cancel has returned.
    const RefObj::Ptr<APIRequest> held = std::move(*it);
    m_requests.erase(it);
    LOG_DBG("ZAZ::UI %s[%p] cancel request ...", request->name(), static_cast<void*>(request));
    request->cancel();
}

bool Resolver::isActive() const
{
    return m_netClient && m_netClient->isConnected() && m_channel != kNoChannel;
}

// Brings the second client up to the current state in the order it would have seen live: persona,
// roster, session ready, persona ready. All steps go to the same queue, so a later step finds the
// persona made by the first.
void Resolver::syncClient2()
{
    if (!m_netClient) return;
    AClient2* c2 = m_netClient->client2();
    if (!c2) return;
    const uint32_t number = c2->id();
    const uint64_t owner = m_owner;
    const int32_t channel = static_cast<int32_t>(m_channel);
    if (m_channel != 0) postToClient2(number, [owner](AClient2& c) { c.needPersona(owner); });
    replayRoster(number);
    Resolver* main = mainResolver();
    // Held to the same condition as the main client: nothing is announced before the main roster.
    // The main resolver itself needs no sub-channel.
    if (main && main->hasRoster() && (m_flags & SubChannelReady || isMain()))
        postToClient2(number, [owner, channel](AClient2& c) { c.onSessionReady(owner, channel); });
    if (!isLocked()) postToClient2(number, [owner, channel](AClient2& c) { c.onPersonaReady(owner, channel); });
}

void Resolver::postToClient2(uint32_t number, std::function<void(AClient2&)> step)
{
    // m_netClient must be set; syncClient2 checks it before coming here.
    NetClient::Ptr nc(m_netClient);
    nc->postToUI(number, [nc, number, step = std::move(step)] {
        auto [client2, serves] = nc->findClient2(number);
        if (serves) step(*client2);
    });
}

void Resolver::replayRoster(uint32_t number)
{
    const uint64_t owner = m_owner;
    for (const auto& [groupId, group] : m_groups) {
        RefObj::Ptr<ContactInfo> copy;
        if (group.info) {
            copy = makeRef<ContactInfo>();
            // The UI thread gets a copy of its own, so the two threads do not share one object. A
            // group without info leaves copy null, and the posted step then does nothing.
            copy->assign(*group.info, true);
        }
        uint64_t gid = groupId, gowner = group.owner;
        postToClient2(number, [owner, gid, gowner, copy](AClient2& c) {
            BasePersona* p = c.findPersona(owner);
            if (p && p->usersList() && copy) p->usersList()->applyGroupInfo(gid, &gowner, *copy);
        });
    }
    for (auto& [uid, info] : m_users)
        if (info->isResolved()) info->update(*this);
}

// --- Debug output

void Resolver::dumpSummary(std::string& out) const
{
    char line[512];
    const ANetUserInfo* own = m_ownInfo.get();
    // snprintf cuts the text at 511 characters, so a long name shortens the line and does not
    // overrun it.
    snprintf(line, sizeof line,
             "Resolver for owner %llu channel %u, locked: %s, have request: %s : [%llu] [%s] [%s]\r\n",
             static_cast<unsigned long long>(m_owner), m_channel, yesNo(isLocked()), yesNo(m_flags & RequestPending),
             static_cast<unsigned long long>(own ? own->userId : 0), own ? own->firstName.c_str() : "N/A",
             own ? own->lastName.c_str() : "N/A");
    out += line;
}

void Resolver::dump(std::string& out) const
{
    dumpSummary(out);
    char line[512];
    snprintf(line, sizeof line,
             "  users: %u (unresolved %u), chats: %u (unresolved: %u), active tasks: %u, queued tasks: %u\r\n",
             static_cast<uint32_t>(m_users.size()), static_cast<uint32_t>(m_unresolvedUsers.size()),
             static_cast<uint32_t>(m_chats.size()), static_cast<uint32_t>(m_unresolvedChats.size()),
             static_cast<uint32_t>(m_active.size()), static_cast<uint32_t>(m_queued.size()));
    out += line;
    for (const auto& [uid, info] : m_users) {
        std::string groups;
        for (uint64_t g : info->groupIds) {
            if (!groups.empty()) groups += ", ";
            groups += std::to_string(g);
        }
        snprintf(line, sizeof line, "User %llu [%s] [%s] [%s], groups: [%s], resolved: %s\r\n",
                 static_cast<unsigned long long>(uid), info->displayName.c_str(), info->firstName.c_str(),
                 info->lastName.c_str(), groups.c_str(), yesNo(info->isResolved()));
        out += line;
    }
    for (const auto& [id, chat] : m_chats) {
        snprintf(line, sizeof line, "Chat " ZAZ_CHAT_FMT " version: %llu, resolved: %s\r\n", ZAZ_CHAT_ARGS(id),
                 static_cast<unsigned long long>(chat->data.version), yesNo(chat->isResolved()));
        out += line;
    }
    if (!m_active.empty()) {
        out += "Active tasks:\r\n";
        for (const auto& t : m_active) out += "    Task " + t->taskName() + "\r\n";
    }
    if (!m_queued.empty()) {
        out += "Queued tasks:\r\n";
        for (const auto& t : m_queued) out += "    Task " + t->taskName() + "\r\n";
    }
}

void Resolver::dumpUser(std::string& out, uint64_t uid) const
{
    const ANetUserInfo* info = findUserInfo(uid);
    if (!info) {
        out += "User " + std::to_string(uid) + " not found\r\n";
        return;
    }
    info->dump(out);
}

void Resolver::dumpGroup(std::string& out, uint64_t groupId) const
{
    auto it = m_groups.find(groupId);
    if (it == m_groups.end()) {
        out += "Group " + std::to_string(groupId) + " not found\r\n";
        return;
    }
    char line[256];
    const ContactInfo* info = it->second.info.get();
    // A group whose info has not arrived shows 0 for both widget and social ids.
    snprintf(line, sizeof line, "Group %llu\r\nOwner %llu\r\nWidget %llu\r\nSocial id count %u\r\n",
             static_cast<unsigned long long>(groupId), static_cast<unsigned long long>(it->second.owner),
             static_cast<unsigned long long>(info ? info->userId : 0),
             static_cast<uint32_t>(info ? info->socialIds.size() : 0));
    out += line;
}

std::vector<uint64_t> Resolver::unresolvedUserIds() const
{
    std::vector<uint64_t> ids;
    for (ANetUserInfo* u : m_unresolvedUsers) ids.push_back(u->userId);
    return ids;
}

std::vector<AChatInfo*> Resolver::unresolvedChats() const
{
    // The list is a copy, but its pointers are uncounted: use them on the network loop and do not
    // keep them across a reset.
    return m_unresolvedChats;
}

std::vector<AChatInfo*> Resolver::chats() const
{
    std::vector<AChatInfo*> out;
    // Uncounted pointers here too, valid while m_chats holds the chats.
    for (const auto& [id, chat] : m_chats) out.push_back(chat.get());
    return out;
}

} // namespace ZAZ::UI

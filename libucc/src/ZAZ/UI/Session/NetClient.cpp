/*
 * Joins the network loop to the UI clients: it owns the session, the token manager and one
 * resolver per persona, and carries calls both ways. UI calls go through postToIO to the io_
 * methods; results come back through postToUI to the ui_ methods, which look the client up again
 * because it may be gone by then. The resolver list belongs to the loop, with the main resolver
 * first on channel 0. uiClose must run before the last reference goes: it has the loop take
 * everything down and waits for it.
 */
#include "ZAZ/UI/Session/NetClient.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/Error.h"
#include "ZAZ/RosterContactInfo.h"
#include "ZAZ/Transport.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/AcessTokenManager.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Chats/FavoritesMgr.h"
#include "ZAZ/UI/Session/NetClientDbg.h"
#include "ZAZ/UI/Session/NetClient_listener.h"
#include "ZAZ/ZAZDbgPlugin.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"
#include "ZAZ/UI/Session/Resolver.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"

#include <openssl/rand.h>

#include <cstdio>
#include <exception>

namespace ZAZ::UI {

namespace {

// Counts the clients made in this process; fetch_add returns the old value, so the first client
// gets sequence number 1.
std::atomic<uint32_t> g_netClients{0};

// The debug console's "zaz_" plug-in, made and destroyed with the process's singletons; every
// network-side client joins it while the plug-in exists.
[[maybe_unused]] const bool g_dbgPluginRegistered = [] {
    Utils::SOM::instance().addHandler(
        new Utils::StdSOMHandler<ZAZ::ZAZDbgPlugin>(10, 10, &ZAZ::ZAZDbgPlugin::instance));
    return true;
}();

const char* yesNo(bool v)
{
    return v ? "YES" : "NO";
}

} // namespace

std::string NetClient::makeInstanceId()
{
    uint8_t b[16];
    // A failed random source throws here, so no id is ever built from unset bytes, and the
    // constructor that asked for it fails too.
    if (RAND_bytes(b, sizeof b) != 1) throwException("no random bytes for the instance id");
    // These two lines set the version and variant bits of a random (version 4) UUID: a byte 6 of
    // 0xA7 becomes 0x47 and a byte 8 of 0xFF becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the usual 8-4-4-4-12 grouping, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        snprintf(hex, sizeof hex, "%02x", b[i]);
        out += hex;
    }
    return out;
}

// The UI client must not be null, since its user agent and its createResolver are used here. Its
// pointer is stored before the session and the resolver are made, so both can already find it
// through this object.
NetClient::NetClient(ASIO::EventLoop& loop, AClient* client, uint32_t flags, LoopClock::Ptr clock)
    : m_seq(g_netClients.fetch_add(1) + 1),
      m_flags(flags),
      m_loop(loop),
      m_clock(clock ? std::move(clock) : LoopClock::makeSystem(loop))
{
    m_favorites = new FavoritesMgr(this);
    LOG_MA1("ZAZ::UI::NetClient[%p]::NetClient()", static_cast<void*>(this));
    m_tokenManager = makeRef<AcessTokenManager>(this);
    m_instanceId = makeInstanceId();
    m_client.store(client, std::memory_order_release);
    m_session = makeRef<ZAZ::Client>(loop, new ZAZListener(this), client->userAgent());
    m_session->requestUserData(1);
    // The main resolver must stay the first entry: mainResolver takes the front, and the persona
    // searches start at index 1. adopt takes over the reference that createResolver returns.
    m_resolvers.emplace_back(0, Resolver::Ptr::adopt(client->createResolver(this)));
    m_dbg = makeRef<NetClientDbg>(this);
    if (ZAZ::ZAZDbgPlugin* plugin = ZAZ::ZAZDbgPlugin::instance) plugin->addClient(m_dbg.get());
    m_priority = makeRef<CntUserPriorityManager>(loop);
    Ptr self(this);
    // The loop's thread can only be learned on the loop itself, so a posted step records it. The
    // captured reference keeps this object alive until then.
    m_loop.post([self] { self->m_loopThread.store(std::this_thread::get_id(), std::memory_order_release); });
}

NetClient::~NetClient()
{
    LOG_MA1("ZAZ::UI::NetClient[%p]::~NetClient()", static_cast<void*>(this));
    unregisterDebug();
    // After a proper uiClose the session, the client pointer and the resolvers are all gone, so
    // each of these lines reports that the closing step was left out.
    if (m_session) LOG_PNC("Destroy ZAZ::UI::NetClient client with live ZAZ client");
    if (client()) LOG_PNC("Destroy ZAZ::UI::NetClient with live UI client");
    if (!m_resolvers.empty()) LOG_PNC("Destroy ZAZ::UI::NetClient with live resolver");
    m_priority = nullptr;
    if (m_tokenManager) {
        m_tokenManager->stop();
        m_tokenManager = nullptr;
    }
    if (m_plugin) m_plugin->release();
    delete m_favorites;
}

void NetClient::unregisterDebug()
{
    if (!m_dbg) return;
    // The plug-in may already be destroyed when the process ends, so its instance is tested first;
    // the debug object is detached in either case.
    if (ZAZ::ZAZDbgPlugin* plugin = ZAZ::ZAZDbgPlugin::instance) plugin->removeClient(m_dbg.get());
    m_dbg->detach();
}

bool NetClient::onLoopThread() const noexcept
{
    // The answer depends on the constructor's posted step having run, since that step stores the
    // id compared here.
    return m_loopThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

// --- Life cycle

void NetClient::setUserId(uint64_t uid)
{
    // The uid is visible to every thread at once, while the main resolver learns it when the
    // posted step runs. Setting it before login makes io_onStateChanged check the session's uid
    // against it instead of adopting that one.
    m_ownUid.store(uid, std::memory_order_release);
    Ptr self(this);
    postToIO([self, uid] {
        if (Resolver* main = self->mainResolver()) main->initPersona(uid, 0);
    });
}

void NetClient::setPhoneCallManager(APhoneCallManager* manager)
{
    Ptr self(this);
    postToIO([self, manager] { self->io_setPhoneCallManager(manager); });
}

void NetClient::io_setPhoneCallManager(APhoneCallManager* manager)
{
    if (isAlive())
        for (auto& [channel, resolver] : m_resolvers) resolver->pcm().setManager(manager);
    // The reference passed in with the manager is given back here even when the client has closed
    // and no resolver took it.
    if (manager) manager->release();
}

void NetClient::setPhoneCallPlugin(PhoneCallPlugin* plugin)
{
    // The plug-in's reference passes to this object, which releases it when another one replaces
    // it, in uiClose or in the destructor.
    if (m_plugin) m_plugin->release();
    m_plugin = plugin;
}

void NetClient::connect(const ZAZ::ClientConnectInfo& settings)
{
    // Only settings without both login and token count as a token login: an empty login with token
    // "abc" does not. The flag is stored before the session connects, because ui_onStateChanged
    // chooses its steps by it.
    m_tokenLogin.store(settings.login.empty() && settings.token.empty(), std::memory_order_release);
    Ptr self(this);
    postToIO([self, settings] { self->io_setConnectionInfo(settings); });
    if (m_session) m_session->connect(settings);
}

void NetClient::io_setConnectionInfo(const ZAZ::ClientConnectInfo& settings)
{
    // The token manager is gone after io_close, and a step posted before the close may still
    // arrive then.
    if (!m_tokenManager) return;
    // The session's development setting for plain-text URLs also lets "/token" go over http.
    if (m_session) m_tokenManager->allowPlainText = m_session->impl()->transport().allowPlainText;
    m_tokenManager->setConnectionInfo(settings);
}

void NetClient::setClient2(AClient2* client2, Barrier* barrier)
{
    if (isAlive()) {
        m_client2.store(client2, std::memory_order_release);
        LOG_DBG("ZAZ::UI::NetClient[%p] set new client2 %p", static_cast<void*>(this), static_cast<void*>(client2));
    } else {
        LOG_DBG("ZAZ::UI::NetClient[%p] ignore setClient2(%p) for not alive client", static_cast<void*>(this),
                static_cast<void*>(client2));
    }
    // The barrier is met on both paths, because the other side would wait forever if a closed
    // client skipped it. Meeting it after the store means the waiting side continues with the
    // pointer already set.
    if (barrier) barrier->arrive_and_wait();
    // Nothing is left to synchronise when the second client was just cleared or the store was
    // refused.
    if (!this->client2()) return;
    for (auto& [channel, resolver] : m_resolvers) resolver->syncClient2();
    // The new client's contact lists saw none of the replies mirrored before it came.
    Ptr self(this);
    // The personas belong to the main client's UI side, so their lists are walked there. The main
    // persona is added separately and may be null, which the loop tolerates.
    postToUI(0, [self] {
        AClient* c = self->client();
        if (!c) return;
        std::vector<APersona*> personas{c->mainPersona()};
        for (const auto& [uid, persona] : c->personas()) personas.push_back(persona.get());
        for (APersona* p : personas)
            if (AContactsList* list = p ? p->contactsList() : nullptr) list->resyncForMirror();
    });
}

void NetClient::dropClient2(AClient2* client2)
{
    // The pointer is cleared only while it still names the given client, so a late drop of an old
    // client cannot remove the one that replaced it.
    AClient2* expected = client2;
    m_client2.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

// Must not be called on the loop thread: it waits for io_close, which that same thread would have
// to run. When the wait ends, the loop has dropped both clients, the session and the resolvers,
// and the plug-in can be released.
void NetClient::uiClose()
{
    if (!isAlive()) {
        LOG_DBG("ZAZ::UI::NetClient[%p]::uiClose() already closed, ignore", static_cast<void*>(this));
        return;
    }
    LOG_DBG("ZAZ::UI::NetClient[%p]::uiClose() ....", static_cast<void*>(this));
    // A file task posts its result to the loop, which must still be there.
    m_fileTasks.close();
    Ptr self(this);
    m_loop.post([self] { self->io_close(); });
    m_closeBarrier.arrive_and_wait();
    if (m_plugin) {
        m_plugin->release();
        m_plugin = nullptr;
    }
    LOG_DBG("ZAZ::UI::NetClient[%p]::uiClose() no more callbacks expected", static_cast<void*>(this));
}

void NetClient::io_close()
{
    LOG_DBG("ZAZ::UI::NetClient[%p]::io_close() ....", static_cast<void*>(this));
    unregisterDebug();
    if (m_priority) m_priority->stopTimer();
    if (!m_resolvers.empty()) {
        if (APhoneCallManager* manager = m_resolvers.front().second->pcm().manager()) {
            // The manager is told from its own queue, and the held reference keeps it alive until
            // then. This has to come before the resolvers' managers are cleared further down.
            APhoneCallManager::Ptr held(manager);
            manager->post([held] { held->onClientClosed(); });
        }
    }
    // The clients are cleared before the session disconnects, so whatever the disconnect still
    // reports finds no client and postToUI drops it.
    m_client.store(nullptr, std::memory_order_release);
    m_client2.store(nullptr, std::memory_order_release);
    if (m_session) {
        m_session->disconnect();
        m_session = nullptr;
    }
    for (auto& [channel, resolver] : m_resolvers) resolver->pcm().setManager(nullptr);
    std::vector<std::pair<uint32_t, Resolver::Ptr>> resolvers;
    // The list is emptied before the resolvers are detached, so a lookup made during detach gets
    // null and not a resolver that is half taken down.
    resolvers.swap(m_resolvers);
    for (auto& [channel, resolver] : resolvers) resolver->detach();
    resolvers.clear();
    if (m_tokenManager) {
        m_tokenManager->stop();
        m_tokenManager = nullptr;
    }
    // This releases uiClose, so nothing that uses the UI side may be added below it.
    m_closeBarrier.arrive_and_wait();
}

// --- Posting

void NetClient::postToUI(uint32_t target, Callable fn)
{
    // Target 0 is the main client, and any other number goes to the second one without being
    // compared with its id. When that client is gone, the function is dropped without a word, so
    // callers must not count on it running.
    if (target == 0) {
        if (AClient* c = client()) c->postToUI(std::move(fn));
    } else if (AClient2* c2 = client2()) {
        c2->postToUI(std::move(fn));
    }
}

NetClient::SafeCall::SafeCall(NetClient* client, uint32_t channel, Callable fn)
    : m_client(client), m_fn(std::move(fn)), m_channel(channel)
{}

// Checks at the time of running, not of posting, that the addressed client is still there.
// Exceptions end here as log lines and do not reach the UI queue. Both members are cleared
// afterwards, so a second run does nothing.
void NetClient::SafeCall::operator()()
{
    if (!m_client) return;
    const bool there = m_channel == 0 ? m_client->isAlive() : m_client->findClient2(m_channel).second;
    if (there && m_fn) {
        try {
            m_fn();
        } catch (const std::exception& e) {
            LOG_PNC("ZAZ::UI exception in safe call: %s", e.what());
        } catch (...) {
            LOG_PNC("ZAZ::UI exception in safe call: %s", "UNKNOWN");
        }
    }
    m_client = nullptr;
    m_fn = nullptr;
}

void NetClient::postToUI2(uint32_t channel, Callable fn)
{
    // Unlike postToUI, this wraps the function so that the client is checked again when the call
    // runs: one posted for channel 7 is skipped if the second client by then has another id.
    SafeCall call(this, channel, std::move(fn));
    if (channel == 0) {
        if (AClient* c = client()) c->postToUISync(std::move(call));
    } else if (AClient2* c2 = client2()) {
        c2->postToUISync(std::move(call));
    }
}

void NetClient::postToIO(Callable fn)
{
    // The extra reference keeps this object alive until fn has run, even when fn itself captured
    // nothing that does.
    Ptr self(this);
    m_loop.post([self, fn = std::move(fn)] { fn(); });
}

void NetClient::io_ioStarted()
{
    if (!isAlive()) return;
    Ptr self(this);
    postToUI(0, [self] { self->trackIO(true); });
}

void NetClient::io_ioFinished()
{
    if (!isAlive()) return;
    Ptr self(this);
    postToUI(0, [self] { self->trackIO(false); });
}

void NetClient::io_postError(RefObj::Ptr<ZAZ::Error> error)
{
    if (!isAlive()) return;
    Ptr self(this);
    postToUI(0, [self, error] { self->ui_onError(error); });
}

void NetClient::requestResolveChat(const ZAZ::UserChatID& chat, bool flag)
{
    Ptr self(this);
    postToIO([self, chat, flag] { self->io_resolveChat(chat, flag); });
}

void NetClient::requestResolveUser(uint64_t persona, uint64_t user)
{
    Ptr self(this);
    postToIO([self, persona, user] { self->io_resolveUser(persona, user); });
}

void NetClient::renamePersonaUser(uint64_t persona, std::string first, std::string last)
{
    Ptr self(this);
    postToIO([self, persona, first = std::move(first), last = std::move(last)] {
        self->io_renamePersonaUser(persona, first, last);
    });
}

void NetClient::syncClient2State(uint32_t state)
{
    AClient2* c2 = client2();
    if (!c2) return;
    LOG_DBG("ZAZ::UI: sync client 2 state to %i", static_cast<int32_t>(state));
    Ptr self(this);
    // The number is captured instead of the pointer, and findClient2 looks it up again on the UI
    // side, because the second client may have been replaced or dropped in between. Only
    // Disconnected has an effect there.
    uint32_t number = c2->id();
    postToUI(number, [self, number, state] {
        auto [client2, serves] = self->findClient2(number);
        if (serves && state == ZAZ::Disconnected) client2->onClientDisconnected();
    });
}

// --- Network-side handlers

void NetClient::postStateToUI(uint32_t state)
{
    // The state is passed by value and in posting order, so the UI side sees each change even if
    // the session has already moved on.
    Ptr self(this);
    postToUI(0, [self, state] { self->ui_onStateChanged(state); });
}

void NetClient::io_onStateChanged(uint32_t state)
{
    if (!isAlive()) return;
    Resolver* main = mainResolver();
    switch (state) {
    // This case returns early and so skips the posting at the end: LoginOkTask brings Established
    // to the UI, behind the tasks the login queued. Posting it here as well would report it twice,
    // and ahead of those tasks.
    case ZAZ::Established:
        LOG_INF("ZAZ::UI::NetClient[%p] client established", static_cast<void*>(this));
        m_ready.store(true, std::memory_order_release);
        m_connected.store(true, std::memory_order_release);
        if (main) main->onClientConnected(0);
        if (m_favorites) m_favorites->resync();
        // setActiveChat only remembers a chat chosen while offline, so its lookup is made up for
        // here.
        if (m_activeChat.user != 0)
            if (Resolver* r = needResolver(m_activeChat.user)) r->findChatInfo(m_activeChat);
        io_ioFinished();
        return;
    case ZAZ::Authenticated: {
        const uint64_t sessionUid = m_session ? m_session->myUID() : 0;
        // Without a uid set beforehand, the session's own one is adopted, which makes the
        // comparison below succeed. With one set, say 5, and a session that reports 7, the client
        // gets an error and the session is disconnected.
        if (ownUid() == 0) {
            m_ownUid.store(sessionUid, std::memory_order_release);
            LOG_INF("ZAZ::NetClient assign UID %llu", static_cast<unsigned long long>(sessionUid));
            if (main) main->initPersona(sessionUid, 0);
            if (AClient2* c2 = client2()) {
                Ptr self(this);
                uint32_t number = c2->id();
                postToUI(number, [self, number] {
                    auto [client2, serves] = self->findClient2(number);
                    if (serves) client2->setOwnUid();
                });
            }
        }
        if (sessionUid == ownUid()) {
            m_ready.store(true, std::memory_order_release);
            if (!(m_flags & RequestRoster) && main) main->prepareRosterSync();
        } else {
            LOG_PNC("My UID changed from %llu to %llu", static_cast<unsigned long long>(ownUid()),
                    static_cast<unsigned long long>(sessionUid));
            auto error = makeRef<ZAZ::Error>(3);
            std::string text = "UID verification";
            error->set(1, text);
            error->detailCode = 0x10005;
            error->detailText = "UID changed for client object";
            io_postError(error);
            if (m_session) m_session->disconnect();
        }
        break;
    }
    case ZAZ::Disconnected:
        // A connection attempt ends its I/O mark once. A session that was established did so in
        // the Established case, so only an attempt that failed before that point does it here.
        if (m_connected.load(std::memory_order_acquire)) {
            m_ready.store(false, std::memory_order_release);
            m_connected.store(false, std::memory_order_release);
        } else {
            io_ioFinished();
        }
        for (auto& [channel, resolver] : m_resolvers) resolver->reset();
        if (m_favorites) m_favorites->reset();
        break;
    case ZAZ::Authenticating:
        // Channel numbers belong to one session, so the personas lose theirs when a new login
        // starts; createResolver gives them new ones by uid. The main resolver at index 0 keeps
        // channel 0.
        for (size_t i = 1; i < m_resolvers.size(); ++i) {
            m_resolvers[i].first = kNoChannel;
            m_resolvers[i].second->setChannel(kNoChannel);
        }
        break;
    default: break;
    }
    postStateToUI(state);
    syncClient2State(state);
}

void NetClient::io_onServerTime(uint64_t stamp, uint64_t localMs)
{
    // The local time is read first, so that neither the posting nor a wait for the lock shifts it
    // against the server's stamp.
    const uint64_t now = m_clock->nowMs();
    if (isAlive()) {
        Ptr self(this);
        postToUI(0, [self, stamp, localMs] { self->ui_onServerTime(stamp, localMs); });
    }
    // A small spin lock keeps the two seconds values together: serverTime on another thread must
    // not combine the server time of one ping with the local time of the next.
    while (m_timeLock.exchange(1, std::memory_order_acquire) != 0) {}
    m_pingServerSec = static_cast<uint32_t>(stamp >> 32);
    m_pingLocalSec = static_cast<uint32_t>(now / 1000);
    m_timeLock.store(0, std::memory_order_release);
}

Resolver* NetClient::createResolver(uint64_t uid, uint32_t channel)
{
    // The own uid always maps to the main resolver, whatever the channel.
    if (uid == ownUid()) return mainResolver();
    for (size_t i = 1; i < m_resolvers.size(); ++i) {
        // A persona known from an earlier session, or made by needResolver without a channel,
        // keeps its resolver and only gets the new channel. This avoids two resolvers for one uid.
        if (m_resolvers[i].second->ownerId() == uid) {
            m_resolvers[i].first = channel;
            m_resolvers[i].second->onClientConnected(channel);
            return m_resolvers[i].second.get();
        }
    }
    AClient* c = client();
    if (!c) return mainResolver();
    LOG_INF("ZAZ::UI create resolver for persona %llu with channel %u", static_cast<unsigned long long>(uid), channel);
    Resolver::Ptr r = Resolver::Ptr::adopt(c->createResolver(this));
    r->initPersona(uid, channel);
    // The resolver joins the list before onClientConnected, so that lookups by channel or uid made
    // during that call already find it.
    m_resolvers.emplace_back(channel, r);
    r->onClientConnected(channel);
    return r.get();
}

void NetClient::io_onPersonaReady(uint64_t uid)
{
    if (!isAlive()) return;
    if (!isConnected()) {
        LOG_WRN("ZAZ::UI NetClient::io_onPersonaReady() client is not connected");
        return;
    }
    for (auto& [channel, resolver] : m_resolvers) {
        if (resolver->ownerId() == uid) {
            // unlock is reached only for a resolver that already exists; a ready report does not
            // create one, and an unknown uid is just logged.
            resolver->unlock();
            return;
        }
    }
    LOG_PNC("ZAZ::UI persona %llu ready, but resolver not found", static_cast<unsigned long long>(uid));
}

void NetClient::io_resolveChat(const ZAZ::UserChatID& chat, bool flag)
{
    if (!isAlive()) return;
    LOG_DBG("ZAZ::UI request resolve chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
    // needResolver creates a missing persona's resolver, so this request is not lost when it comes
    // before the persona has a channel.
    if (Resolver* r = needResolver(chat.user)) r->needChatInfo(chat, 0, flag);
}

void NetClient::io_resolveUser(uint64_t persona, uint64_t user)
{
    if (!isAlive()) return;
    LOG_DBG("ZAZ::UI request resolve user %llu by %llu", static_cast<unsigned long long>(user),
            static_cast<unsigned long long>(persona));
    if (Resolver* r = needResolver(persona)) r->needUserInfo(user);
}

void NetClient::io_renamePersonaUser(uint64_t persona, const std::string& first, const std::string& last)
{
    if (!isAlive() || persona == 0) return;
    // The search is done by hand because needResolver would create a resolver for an unknown
    // persona, and a rename has no use for a new, empty one.
    Resolver* r = persona == ownUid() ? mainResolver() : nullptr;
    for (size_t i = 1; !r && i < m_resolvers.size(); ++i)
        if (m_resolvers[i].second->ownerId() == persona) r = m_resolvers[i].second.get();
    ANetUserInfo* info = r ? r->findUserInfo(persona) : nullptr;
    if (!info) {
        LOG_DBG("ZAZ::UI no own user %llu to rename", static_cast<unsigned long long>(persona));
        return;
    }
    // A false result ends the step here, so nothing is published for it.
    if (!info->rename(first, last)) return;
    // The persona's own user is on the UI side from the start (its users list made it).
    (void)info->markUIBound();
    AObjectInfo::publish(info, *r);
}

void NetClient::setActiveChat(const ZAZ::UserChatID& chat)
{
    if (!isAlive()) return;
    // The chat is kept even while offline, and the Established case looks it up after the
    // connection is back.
    m_activeChat = chat;
    if (isConnected())
        if (Resolver* r = needResolver(chat.user)) r->findChatInfo(chat);
}

void NetClient::io_dropChat(const ZAZ::UserChatID& chat)
{
    if (!isAlive()) return;
    Resolver* r = needResolver(chat.user);
    if (AChatInfo* info = r ? r->findChatInfo(chat) : nullptr) {
        // The local info is marked before the request goes out. A chat without an info is still
        // dropped on the session.
        info->markRemoved();
    } else {
        LOG_DBG("ZAZ:: ChatInfo not found for drop chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
    }
    if (m_session) m_session->dropChat(chat, 0, true);
}

void NetClient::io_onChatDropped(const ZAZ::UserChatID& chat)
{
    if (!isAlive()) return;
    Resolver* r = needResolver(chat.user);
    if (AChatInfo* info = r ? r->findChatInfo(chat) : nullptr) {
        // This handles the report that a chat was dropped, so unlike io_dropChat it sends nothing
        // to the session.
        info->markRemovedUnresolved();
    } else {
        LOG_DBG("ZAZ:: ChatInfo not found for drop chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(chat));
    }
}

void NetClient::forceTokenRefresh()
{
    if (m_tokenManager) m_tokenManager->forceRefresh();
}

void NetClient::io_replaceTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn)
{
    if (m_tokenManager) m_tokenManager->replaceTokens(accessToken, refreshToken, expiresIn);
}

uint32_t NetClient::serverTimeFrom(uint32_t pingServer, uint32_t pingLocal)
{
    // Adds the time since the last ping to the server's time at that ping: with server 1000 and
    // local 50 then, and local 60 now, the result is 60 + 1000 - 50 = 1010. The unsigned sum stays
    // right if it wraps on the way. A server time of 0 means no ping has come yet, and the wall
    // clock stands in.
    if (pingServer != 0) return static_cast<uint32_t>(m_clock->nowMs() / 1000) + pingServer - pingLocal;
    LOG_PNC("ZAZ::UI:: return local time as server time");
    return m_clock->wallSeconds();
}

uint32_t NetClient::io_serverTime()
{
    // Reads the pair without the lock, as it runs on the loop, where io_onServerTime writes it.
    // Other threads must use serverTime.
    return serverTimeFrom(m_pingServerSec, m_pingLocalSec);
}

uint32_t NetClient::serverTime()
{
    while (m_timeLock.exchange(1, std::memory_order_acquire) != 0) {}
    // Just the copying happens under the lock; the clock is read and any log line written after it
    // is free, which keeps the spinning short.
    const uint32_t server = m_pingServerSec, local = m_pingLocalSec;
    m_timeLock.store(0, std::memory_order_release);
    return serverTimeFrom(server, local);
}

// --- UI-side handlers

void NetClient::ui_onStateChanged(uint32_t state)
{
    AClient* c = client();
    if (!c) return;
    // The uid has to be set before onStateChanged, so the client already knows it when it reacts
    // to the new state. Token logins are left out here.
    if (state == ZAZ::Authenticated && c->ownUid() == 0 && !isTokenLogin()) c->setOwnUid(ownUid());
    c->onStateChanged(state);
    if (state == ZAZ::Established && isTokenLogin()) c->onTokenLoginEstablished();
    // The client is fetched again because the calls above may have closed it; the last two steps
    // must not use the old pointer.
    c = client();
    if (!c) return;
    if (state == ZAZ::Established) c->onEstablished();
    if (state == ZAZ::Disconnected) c->onDisconnected();
}

void NetClient::ui_onError(RefObj::Ptr<ZAZ::Error> error)
{
    AClient* c = client();
    if (!c || !error) return;
    // The kServerCode bit marks codes that came from the server, and it is masked off so the log
    // shows the plain code.
    if (error->detailCode & ZAZ::ProgressStatus::kServerCode)
        LOG_FLT("ZAZ::NetClient[%p] server side error code %u, msg: %s", static_cast<void*>(this),
                error->detailCode & ~ZAZ::ProgressStatus::kServerCode, error->detailText.c_str());
    c->onClientError(*error);
}

void NetClient::ui_onServerTime(uint64_t stamp, uint64_t localMs)
{
    if (AClient* c = client()) c->setServerTime(stamp, localMs);
}

void NetClient::ui_onPhoneNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse& response)
{
    if (AClient* c = client()) c->onNumberLookupResponse(response);
}

void NetClient::trackIO(bool started)
{
    if (AClient* c = client()) c->trackIO(started);
}

// --- Finders

Resolver* NetClient::mainResolver() const
{
    return m_resolvers.empty() ? nullptr : m_resolvers.front().second.get();
}

std::vector<Resolver*> NetClient::resolverList() const
{
    std::vector<Resolver*> out;
    for (const auto& [channel, resolver] : m_resolvers) out.push_back(resolver.get());
    return out;
}

Resolver* NetClient::findResolver(uint32_t channel)
{
    // Null means the client is closed. An unknown channel is logged and falls back to the main
    // resolver, so callers that need the right persona cannot tell from the result alone.
    if (m_resolvers.empty()) return nullptr;
    if (channel == 0) return mainResolver();
    for (size_t i = 1; i < m_resolvers.size(); ++i)
        if (m_resolvers[i].first == channel) return m_resolvers[i].second.get();
    LOG_PNC("ZAZ::UI resolver for channel %u not found", channel);
    return mainResolver();
}

Resolver* NetClient::needResolver(uint64_t uid)
{
    if (m_resolvers.empty()) return nullptr;
    // A uid of 0 stands for the account's own identity and gets the main resolver, like the own
    // uid.
    if (uid == ownUid() || uid == 0) return mainResolver();
    for (size_t i = 1; i < m_resolvers.size(); ++i)
        if (m_resolvers[i].second->ownerId() == uid) return m_resolvers[i].second.get();
    AClient* c = client();
    if (!c) return mainResolver();
    LOG_PNC("ZAZ::UI resolver for persona %llu not found, create it", static_cast<unsigned long long>(uid));
    Resolver::Ptr r = Resolver::Ptr::adopt(c->createResolver(this));
    // The new resolver has no channel yet. When the session reports one for this uid,
    // createResolver finds this entry and connects it, so its uid must be set now.
    r->initPersona(uid, kNoChannel);
    m_resolvers.emplace_back(kNoChannel, r);
    return r.get();
}

BasePersona* NetClient::personaOf(uint32_t clientNo, uint64_t uid, const char* what)
{
    BasePersona* p = nullptr;
    // Any number other than 0 means the second client, whose id is not compared. The what text
    // only completes the log line, hence its trailing space, as in "for contacts client 0".
    if (clientNo == 0) {
        if (AClient* c = client()) p = c->findPersona(uid);
    } else if (AClient2* c2 = client2()) {
        p = c2->findPersona(uid);
    }
    if (!p)
        LOG_PNC("ZAZ::UI persona %llu not found for %sclient %u", static_cast<unsigned long long>(uid), what, clientNo);
    return p;
}

BasePersona* NetClient::findPersona(uint32_t clientNo, uint64_t uid)
{
    return personaOf(clientNo, uid, "");
}

AContactsList* NetClient::findContactsList(uint32_t clientNo, uint64_t uid)
{
    BasePersona* p = personaOf(clientNo, uid, "contacts ");
    return p ? p->contactsList() : nullptr;
}

AUsersList* NetClient::findUsersList(uint32_t clientNo, uint64_t uid)
{
    BasePersona* p = personaOf(clientNo, uid, "users ");
    return p ? p->usersList() : nullptr;
}

ANLCache* NetClient::nlCache(uint32_t clientNo)
{
    if (clientNo == 0) return client() ? client()->nlCache() : nullptr;
    return client2() ? client2()->nlCache() : nullptr;
}

APhoneNumberManager* NetClient::phoneNumberManager(uint32_t clientNo)
{
    // Phone numbers are managed for the main client alone, so other numbers give null, as does a
    // closed client.
    return clientNo == 0 && client() ? client()->phoneNumberManager() : nullptr;
}

bool NetClient::hasClient(uint32_t channel) const
{
    if (channel == 0) return isAlive();
    return findClient2(channel).second;
}

bool NetClient::isReady(uint32_t clientNo) const
{
    if (clientNo == 0) return isClientReady();
    AClient2* c2 = client2();
    return c2 && c2->isReady();
}

bool NetClient::isClientReady() const
{
    AClient* c = client();
    return c && c->isReady();
}

bool NetClient::isRosterInContacts(uint32_t clientNo) const
{
    if (clientNo != 0) return true;
    // The main client: the option word of the settings it connects with (13 and 29 both carry 8).
    AClient* c = client();
    return c && (c->settings().options & kRosterInContacts) != 0;
}

uint64_t NetClient::channelUid(uint32_t channel) const
{
    if (channel == 0) return ownUid();
    // The result is 0 when there is no session, which needResolver would read as the own identity.
    return m_session ? m_session->impl()->uidForChannel(channel) : 0;
}

std::pair<AClient2*, bool> NetClient::findClient2(uint32_t channel) const
{
    if (!isAlive()) return {nullptr, false};
    AClient2* c2 = client2();
    // The pointer may be set while the flag is false: with a second client of id 2, channel 3
    // gives that client and false. Callers must go by the flag before they use the pointer.
    return {c2, c2 && c2->id() == channel};
}

void NetClient::newUUID(std::string& out)
{
    uint32_t selfValue = 0;
    if (m_session)
        if (auto contact = m_session->myContact()) selfValue = contact->value5;
    char text[64];
    // The fields give at least 40 hex digits: 4 + 8 + 4 + 16 + 8. The widths are minimums, so a
    // larger random value lengthens the text, and the buffer has room for that. The contact value
    // is 0 without a session or an own contact.
    snprintf(text, sizeof text, "%04x%08x%04x%016llx%08x", static_cast<uint32_t>(m_clock->nowMs() & 0xFFFF), selfValue,
             m_random.nextUInt(), static_cast<unsigned long long>(ownUid()), m_clock->wallSeconds());
    out += text;
}

void NetClient::dump(std::string& out) const
{
    char text[160];
    // snprintf cuts the text at the buffer's size, so a longer format needs a larger buffer. The
    // result is appended and keeps what out already held.
    snprintf(text, sizeof text, "ZAZ::UI::NetClient[%p] id #%u\r\nFlags: 0x%08X, alive: %s, connected: %s\r\n",
             static_cast<const void*>(this), m_seq, m_flags, yesNo(isAlive()), yesNo(isConnected()));
    out += text;
}

RequestTrackersMap& NetClient::requestTrackers()
{
    // Call only while the main client is attached, because the returned map belongs to it.
    return client()->requestTrackers();
}

// --- Forwards

void NetClient::addUploader(AttachmentUploader* uploader)
{
    // The upload and download notices pass straight to the main client. Once it is closed they are
    // dropped, so an uploader or downloader that outlives it may still report.
    if (AClient* c = client()) c->addUploader(uploader);
}

void NetClient::renameUploader(uint64_t newId, uint64_t oldId)
{
    if (AClient* c = client()) c->renameUploader(newId, oldId);
}

void NetClient::removeUploader(AttachmentUploader* uploader)
{
    if (AClient* c = client()) c->onUploaderFinished(uploader);
}

void NetClient::notifyUploadProgress(AttachmentUploader* uploader, uint32_t progress)
{
    if (AClient* c = client()) c->onUploadProgress(uploader, progress);
}

void NetClient::notifyUploadFailed(AttachmentUploader* uploader, uint32_t stage, int32_t code, const std::string& text)
{
    if (AClient* c = client()) c->onUploadFailed(uploader, stage, code, text);
}

void NetClient::notifyDownloadProgress(AttachmentDownloader* downloader, uint32_t progress)
{
    if (AClient* c = client()) c->onDownloadProgress(downloader, progress);
}

void NetClient::notifyDownloadFailed(AttachmentDownloader* downloader, uint32_t stage, int32_t code,
                                     const std::string& text)
{
    if (AClient* c = client()) c->onDownloadFailed(downloader, stage, code, text);
}

void NetClient::notifyDownloadFinished(AttachmentDownloader* downloader)
{
    if (AClient* c = client()) c->onDownloadFinished(downloader);
}

void NetClient::removeDownloader(AttachmentDownloader* downloader, uint64_t messageId, int32_t kind)
{
    AClient* c = client();
    // The entry is found by message id and kind together; the downloader pointer serves the log
    // line alone. A closed client ends in the same line as a missing entry.
    if (!c || !c->removeDownloader(messageId, kind))
        LOG_PNC("ZAZ:: Attachment downloader %p %llu %i not found in client map", static_cast<void*>(downloader),
                static_cast<unsigned long long>(messageId), kind);
}

void NetClient::ui_addSearchRequest(ASearchRequest* request)
{
    if (AClient* c = client()) c->addSearchRequest(request);
}

void NetClient::ui_delSearchRequest(ASearchRequest* request)
{
    AClient* c = client();
    // A search request can end after the client was closed, which is normal and so gets just a
    // debug line.
    if (!c) {
        LOG_DBG("ZAZ::UI::NetClient::ui_delSearchRequest - ignored for closed client");
        return;
    }
    c->delSearchRequest(request);
}

} // namespace ZAZ::UI

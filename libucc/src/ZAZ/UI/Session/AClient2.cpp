#include "ZAZ/UI/Session/AClient2.h"

#include "Log/Log.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <atomic>
#include <barrier>
#include <memory>

namespace ZAZ::UI {

namespace {
std::atomic<uint32_t> g_client2Ids{0};
} // namespace

AClient2::AClient2(NetClient* netClient) : m_id(g_client2Ids.fetch_add(1) + 1), m_netClient(netClient)
{
    LOG_MA1("ZAZ::UI::AClient2[%p]::AClient2(%p) id %u", static_cast<void*>(this), static_cast<void*>(netClient), m_id);
}

AClient2::~AClient2()
{
    LOG_MA1("ZAZ::UI::AClient2[%p]::~AClient2(%p)", static_cast<void*>(this), static_cast<void*>(m_netClient.get()));
    detachFromNetwork();
}

void AClient2::detachFromNetwork()
{
    if (m_netClient && m_netClient->client2() == this) {
        auto barrier = std::make_shared<NetClient::Barrier>(2);
        NetClient::Ptr nc = m_netClient;
        AClient2* self = this;
        nc->postToIO([nc, self, barrier] {
            nc->dropClient2(self);
            barrier->arrive_and_wait();
        });
        barrier->arrive_and_wait();
    }
}

void AClient2::onReady() {}

void AClient2::onClientDisconnected()
{
    LOG_DBG("ZAZ::UI::AClient2[%p] disconnected", static_cast<void*>(this));
    m_ready.store(false, std::memory_order_release);
    if (m_mainPersona) m_mainPersona->onClientDisconnected();
    for (auto& [uid, persona] : m_personas) persona->onClientDisconnected();
    if (m_nlCache) m_nlCache->onDisconnected();
}

BasePersona* AClient2::createPersona(uint64_t uid)
{
    return new BasePersona(m_netClient.get(), uid, m_id);
}

ANLCache* AClient2::createNLCache()
{
    return nullptr;
}

void AClient2::postToUISync(Callable fn)
{
    postToUI(std::move(fn));
}

void AClient2::init()
{
    LOG_DBG("ZAZ::UI::AClient2:[%p] init ...", static_cast<void*>(this));
    m_nlCache = RefObj::Ptr<ANLCache>::adopt(createNLCache());
    m_mainPersona = RefObj::Ptr<BasePersona>::adopt(createPersona(m_netClient->ownUid()));
    auto barrier = std::make_shared<NetClient::Barrier>(2);
    NetClient::Ptr nc = m_netClient;
    AClient2* self = this;
    nc->postToIO([nc, self, barrier] { nc->setClient2(self, barrier.get()); });
    barrier->arrive_and_wait();
    m_mainPersona->start();
}

BasePersona* AClient2::findPersona(uint64_t uid) const
{
    if (uid == 0 || (m_mainPersona && uid == m_mainPersona->uid())) return m_mainPersona.get();
    auto it = m_personas.find(uid);
    return it == m_personas.end() ? nullptr : it->second.get();
}

BasePersona* AClient2::needPersona(uint64_t uid)
{
    if (BasePersona* p = findPersona(uid)) return p;
    auto persona = RefObj::Ptr<BasePersona>::adopt(createPersona(uid));
    m_personas[uid] = persona;
    persona->start();
    return persona.get();
}

void AClient2::setOwnUid()
{
    if (m_mainPersona) m_mainPersona->setUid(m_netClient->ownUid());
}

void AClient2::onSessionReady(uint64_t uid, int32_t channel)
{
    BasePersona* persona = needPersona(uid);
    if (!persona->hasChannel()) {
        persona->resetChannel();
        persona->assignChannel(channel);
        return;
    }
    LOG_WRN("ZAZ::UI::Persona[%p] %llu already started with channel %u (new %u)", static_cast<void*>(persona),
            static_cast<unsigned long long>(uid), static_cast<uint32_t>(persona->channel()),
            static_cast<uint32_t>(channel));
}

void AClient2::onPersonaReady(uint64_t uid, int32_t channel)
{
    BasePersona* persona = needPersona(uid);
    if (!persona->hasChannel()) {
        persona->resetChannel();
        persona->assignChannel(channel);
    }
    if (!persona->isReady()) persona->setReady();
    if (isReady()) return;
    if (!m_mainPersona || !m_mainPersona->isReady()) {
        LOG_DBG("ZAZ::UI main persona is not ready");
        return;
    }
    for (auto& [id, p] : m_personas) {
        if (p->hasChannel() && !p->isReady()) {
            LOG_DBG("ZAZ::UI persona %llu is not ready", static_cast<unsigned long long>(id));
            return;
        }
    }
    m_ready.store(true, std::memory_order_release);
    LOG_INF("ZAZ::UI client2 become ready");
    if (m_nlCache) m_nlCache->sendPending();
    onReady();
}

} // namespace ZAZ::UI

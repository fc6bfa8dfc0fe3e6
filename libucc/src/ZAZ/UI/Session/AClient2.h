#pragma once
// ZAZ::UI::AClient2: the client model of the conference window. Shares the main client's network
// client and keeps its own copies of the personas; fed through its own UI queue.
// Not counted; the C interface owns it. Thread: the second window's UI thread.
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

namespace ZAZ::UI {

class ANLCache;
class BasePersona;
class NetClient;

class AClient2 {
public:
    using Callable = std::function<void()>;

    explicit AClient2(NetClient* netClient);
    AClient2(const AClient2&) = delete;
    AClient2& operator=(const AClient2&) = delete;

    virtual void onReady();
    virtual void onClientDisconnected();
    virtual BasePersona* createPersona(uint64_t uid);
    virtual ANLCache* createNLCache();
    virtual ~AClient2();
    // Any thread: runs fn once on this client's UI thread, in posting order.
    virtual void postToUI(Callable fn) = 0;
    virtual void postToUISync(Callable fn);

    // Returns once the network side has installed this client.
    void init();
    // Returns once the network side has forgotten this client; idempotent. A subclass calls it first in its
    // destructor: the network thread may still call postToUI until then, and the base destructor runs too late.
    void detachFromNetwork();
    BasePersona* findPersona(uint64_t uid) const;
    BasePersona* needPersona(uint64_t uid);
    void setOwnUid();
    void onSessionReady(uint64_t uid, int32_t channel);
    void onPersonaReady(uint64_t uid, int32_t channel);

    uint32_t id() const noexcept { return m_id; }
    bool isReady() const noexcept { return m_ready.load(std::memory_order_acquire); }
    NetClient* netClient() const noexcept { return m_netClient.get(); }
    BasePersona* mainPersona() const noexcept { return m_mainPersona.get(); }
    ANLCache* nlCache() const noexcept { return m_nlCache.get(); }
    const std::map<uint64_t, RefObj::Ptr<BasePersona>>& personas() const noexcept { return m_personas; }

private:
    const uint32_t m_id;
    std::atomic<bool> m_ready{false};
    RefObj::Ptr<NetClient> m_netClient;
    RefObj::Ptr<BasePersona> m_mainPersona;
    RefObj::Ptr<ANLCache> m_nlCache;
    std::map<uint64_t, RefObj::Ptr<BasePersona>> m_personas;
};

} // namespace ZAZ::UI

#include "DP/Net/EventMgr.h"

#include "Log/Log.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace DP::Net {

namespace {

// The managers whose deliveries run on this thread, innermost last.
thread_local std::vector<const EventMgr*> t_delivering;

} // namespace

EventMgr::EventMgr(Pause pause)
    : m_pause(pause ? std::move(pause) : Pause([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }))
{
    LOG_MA1("EventMgr::EventMgr()");
}

EventMgr::~EventMgr()
{
    LOG_MA1("EventMgr::~EventMgr()");
}

IEventListener* EventMgr::setListener(IEventListener* listener)
{
    return m_listener.exchange(listener);
}

bool EventMgr::inDelivery() const noexcept
{
    for (const EventMgr* m : t_delivering)
        if (m == this) return true;
    return false;
}

bool EventMgr::detach(const std::function<void(std::function<void()>)>& defer)
{
    IEventListener* old = m_listener.exchange(nullptr);
    if (inDelivery() && defer) {
        defer([this, old] { finishDetach(old); });
        return true;
    }
    finishDetach(old);
    return false;
}

void EventMgr::finishDetach(IEventListener* old)
{
    // Deliveries on this thread are ours and end after we return; wait only for the others.
    int32_t own = 0;
    for (const EventMgr* m : t_delivering)
        if (m == this) ++own;
    while (m_busy.load() > own) m_pause(kDetachStep);
    if (old) old->detstroyEventListener();
}

template <class F>
void EventMgr::deliver(F&& call)
{
    // Keeps the count and this thread's delivery mark right whatever the listener throws.
    struct Scope {
        Scope(std::atomic<int32_t>& busy, const EventMgr* mgr) : busy(busy) { t_delivering.push_back(mgr); }
        ~Scope()
        {
            t_delivering.pop_back();
            busy.fetch_sub(1);
        }
        std::atomic<int32_t>& busy;
    };

    m_busy.fetch_add(1);
    IEventListener* l = m_listener.load();
    if (!l) {
        // Nobody listens: the event is dropped and the raising thread pauses.
        m_busy.fetch_sub(1);
        m_pause(kDroppedPause);
        return;
    }
    Scope scope(m_busy, this);
    try {
        call(l);
    } catch (const std::exception& e) {
        LOG_FLT("Exception in DP event listener: %s", e.what());
    }
}

void EventMgr::onSrvConnectionChanged(uint32_t state)
{
    deliver([&](IEventListener* l) { l->onSrvConnectionChanged(state); });
}

void EventMgr::onCnfJoined(uint32_t cnfId)
{
    deliver([&](IEventListener* l) { l->onCnfJoined(cnfId); });
}

void EventMgr::onCnfKicked(uint32_t cnfId)
{
    deliver([&](IEventListener* l) { l->onCnfKicked(cnfId); });
}

void EventMgr::onCnfDeclined(const char* cnfName, const char* reason)
{
    deliver([&](IEventListener* l) { l->onCnfDeclined(cnfName, reason); });
}

void EventMgr::onAddNewNode(uint32_t nodeId, uint32_t cnfId)
{
    deliver([&](IEventListener* l) { l->onAddNewNode(nodeId, cnfId); });
}

void EventMgr::onGetNodeInfo(uint32_t nodeId, uint32_t cnfId)
{
    deliver([&](IEventListener* l) { l->onGetNodeInfo(nodeId, cnfId); });
}

void EventMgr::onNodeLeave(uint32_t nodeId, uint32_t cnfId)
{
    deliver([&](IEventListener* l) { l->onNodeLeave(nodeId, cnfId); });
}

void EventMgr::onNodeData(uint32_t senderId, RefObj::Ptr<Data> data)
{
    deliver([&](IEventListener* l) { l->onNodeData(senderId, data); });
}

void EventMgr::onDCNodeData(const char* senderName, const uint8_t* data, uint32_t size)
{
    deliver([&](IEventListener* l) { l->onDCNodeData(senderName, data, size); });
}

void EventMgr::onStrmStarted(uint32_t cnfId, uint32_t strmId)
{
    deliver([&](IEventListener* l) { l->onStrmStarted(cnfId, strmId); });
}

void EventMgr::onStrmJoined(uint32_t cnfId, uint32_t strmId)
{
    deliver([&](IEventListener* l) { l->onStrmJoined(cnfId, strmId); });
}

void EventMgr::onStrmData(uint32_t cnfId, uint32_t strmId)
{
    deliver([&](IEventListener* l) { l->onStrmData(cnfId, strmId); });
}

void EventMgr::onStrmRData(uint32_t cnfId, uint32_t strmId)
{
    deliver([&](IEventListener* l) { l->onStrmRData(cnfId, strmId); });
}

void EventMgr::onStrmStoped(uint32_t cnfId, uint32_t strmId)
{
    deliver([&](IEventListener* l) { l->onStrmStoped(cnfId, strmId); });
}

void EventMgr::onStrmDeclined(uint32_t cnfId, const char* strmName, const char* reason)
{
    deliver([&](IEventListener* l) { l->onStrmDeclined(cnfId, strmName, reason); });
}

} // namespace DP::Net

#pragma once
// TKE::Conf::CSList: the call sessions of one window, one bridge each, kept current by the
// call-session map's new-call and call-finished tasks on the window's UI queue; starts outgoing
// calls. Counted; UI thread of its window (registration and removal run on the engine thread).
#include "RefObj.h"
#include "TKE/Conf/CSBridge.h"
#include "TKE/Conf/CallInfo.h"
#include "TKE/UIQueue.h"

#include <cstdint>
#include <vector>

namespace TKE::Conf {

class CSList : public RefObj {
public:
    using Ptr = RefObj::Ptr<CSList>;

    explicit CSList(UIQueue* queue);
    ~CSList() override;

    // A new bridge on the list's queue with one reference; the window's list makes its own kind.
    virtual CSBridge::Ptr createBridge() = 0;
    virtual void onNewCall(uint32_t /*sessionNumber*/, CSBridge* /*bridge*/) {}
    virtual void onCallFinished(uint32_t /*sessionNumber*/, CSBridge* /*bridge*/) {}

    // Posts the registration with the call-session map to the engine thread.
    void registerList();
    void newCall(uint32_t sessionNumber);
    void callFinished(uint32_t sessionNumber);
    CSBridge* start(const StartCallInfo& start);
    void destroy();

    uint32_t callsCount() const noexcept { return static_cast<uint32_t>(m_entries.size()); }
    // Null for an index out of range.
    CSBridge* call(uint32_t index) const noexcept;
    bool isAlive() const noexcept { return m_alive; }
    UIQueue* queue() const noexcept { return m_queue.get(); }

private:
    struct Entry {
        uint32_t sessionNumber;
        CSBridge::Ptr bridge;
    };

    UIQueue::Ptr m_queue;
    bool m_alive = true;
    std::vector<Entry> m_entries;
};

} // namespace TKE::Conf

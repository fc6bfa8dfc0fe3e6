#pragma once
// ZAZ::UI::NetPCM: the phone-call command receiver of one persona, a member of the persona's
// resolver. Reads the service's phone-call packets and hands each one, in order, as a task to the
// phone-call manager's post. Until the resolver first unlocks the tasks wait in a queue, so the
// manager sees no call before the persona's own data is resolved; it never locks again.
// Thread: the client's network thread only; the tasks run later on the manager's thread.
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/PhoneCallCommand.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace UCP::PKT {
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class NetPCM {
public:
    // Work for the manager; run once, on the manager's thread.
    using Task = std::function<void(APhoneCallManager&)>;

    NetPCM() = default;
    NetPCM(const NetPCM&) = delete;
    NetPCM& operator=(const NetPCM&) = delete;
    // Releases the manager; queued tasks are destroyed without running.
    virtual ~NetPCM();

    void setPersonaId(uint64_t personaId) noexcept { m_personaId = personaId; }
    uint64_t personaId() const noexcept { return m_personaId; }
    // Takes a reference of the new manager (or none) and releases the old one.
    void setManager(APhoneCallManager* manager);
    APhoneCallManager* manager() const noexcept { return m_manager.get(); }
    bool isUnlocked() const noexcept { return m_unlocked; }
    size_t queued() const noexcept { return m_queue.size(); }

    // A phone-call packet (type 40) of this persona's channel. A malformed packet is logged and
    // dropped.
    void onPhoneCallCommand(const UCP::PKT::KVPacket& packet);
    // The resolver starts running for the persona: the manager is told the persona is ready.
    void onResolverRun();
    // The resolver unlocks: the first call delivers the queued tasks in order.
    void unlock();
    // After a lost session: the main channel's receiver tells the manager to reset; the queue is
    // emptied either way.
    void onResolverReset(bool mainChannel);
    // The plug-in's chat-call start failed.
    void startFailed(uint32_t number);

    // Delivers the task now when unlocked (dropped, logged, without a manager), else queues it.
    void postOrQueue(Task task);

private:
    void dispatch(const UCP::PKT::KVPacket& packet, uint16_t command);

    APhoneCallManager::Ptr m_manager;
    uint64_t m_personaId = 0;
    bool m_unlocked = false;
    std::deque<Task> m_queue;
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::APhoneCallManager: the phone calls of all personas of one client: the calls the service
// has started (by call id) and the outgoing calls it has not started yet (pending). Applies the
// service's phone-call commands, which the per-persona receivers (NetPCM) hand to post() as tasks,
// and the chat-call reports of the plug-in; reconciles the calls after a lost session; tells its
// subclass of every change through the virtual notifications, empty here. Counted; runs on its
// own thread (the UI thread in the base); nothing here locks.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include "ZAZ/UI/Calls/PhoneCall.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace ZAZ::UI {

class NetClient;
class PCMemberInfo;
class PhoneCallInfo;
class PhoneCallMoveInfo;
struct PhoneCallParams;

class APhoneCallManager : public RefObj {
public:
    using Ptr = RefObj::Ptr<APhoneCallManager>;
    using Task = std::function<void()>;

    // Takes a reference of the client (may be null in tests that override post).
    explicit APhoneCallManager(NetClient* client);
    ~APhoneCallManager() override;

    // --- Notifications of the subclass, empty in the base
    virtual void onCallClosed(PhoneCall* /*call*/) {}
    // Creates the call object of a record; a number of 0 takes the next call number.
    virtual PhoneCall::Ptr createCall(PhoneCallInfo* record, uint32_t status, uint32_t number);
    virtual void onCallCreated(PhoneCall* /*call*/) {}
    virtual void onCallChanged(PhoneCall* /*call*/, bool /*recordChanged*/) {}
    virtual void onMemberAdded(PhoneCall* /*call*/, PCMember* /*member*/) {}
    virtual void onMemberChanged(PhoneCall* /*call*/, PCMember* /*member*/) {}
    virtual void onMemberRemoved(PhoneCall* /*call*/, PCMember* /*member*/) {}
    // Told on the manager's thread when the client's network side closes; empty in the base.
    virtual void onClientClosed() {}
    // True: tasks for the manager may run on the thread that has them.
    virtual bool callsInPlace() { return true; }
    // Hands the task to the client's UI side; dropped when the client has none.
    virtual void post(Task task);

    // Starts an outgoing call (number 0 takes the next call number); the pending list holds it.
    PhoneCall* startCall(const PhoneCallParams& params, uint32_t number);

    // Service commands, each run as a task on the manager's thread.
    virtual void onCallInfo(PhoneCallInfo* record, uint32_t status);
    virtual void onCallClose(uint64_t callId, bool reportMissing);
    virtual void onCallConnected(uint64_t callId);
    virtual void onCallDisconnected(uint64_t callId);
    virtual void onCallStatus(uint64_t callId, uint32_t status);
    virtual void onCallStarted(uint64_t callId, uint32_t number);
    virtual void onCallPrice(uint64_t callId, uint32_t price);
    virtual void onMemberInfo(uint64_t callId, PCMemberInfo* member, uint32_t status);
    virtual void onMemberClosed(uint64_t callId, uint64_t memberId);
    virtual void onFlushMembers(uint64_t callId);
    virtual void onCallMoved(PhoneCallMoveInfo* move);
    virtual void onPersonaReady(uint64_t personaId);
    virtual void onReset();
    virtual void onStartFailed(uint32_t number);
    // Chat-call reports of the plug-in.
    virtual void onChatCallInfo(PhoneCallInfo* record, uint32_t status, bool joined, bool active);
    virtual void onChatStartFailed(const UserChatID& chatId);
    virtual void onCallEnded(uint64_t callId);
    // A call without call id was hung up here (posted by the call).
    virtual void onPendingHungup(PhoneCall* call);

    NetClient* client() const noexcept { return m_client; }
    const std::map<uint64_t, PhoneCall::Ptr>& calls() const noexcept { return m_calls; }
    const std::vector<PhoneCall::Ptr>& pending() const noexcept { return m_pending; }
    const std::set<uint64_t>& readyPersonas() const noexcept { return m_readyPersonas; }
    PhoneCall* findCall(uint64_t callId) const;

protected:
    NetClient* m_client;

private:
    // Index of the pending call that pred accepts; -1 when none.
    template <class Pred>
    int findPending(Pred pred) const;
    // Removes the pending entry (the last one fills the gap) and returns its reference.
    PhoneCall::Ptr takePending(size_t index);
    // Creates a received call, stores it under its id and marks it ready.
    PhoneCall* addCall(PhoneCallInfo* record, uint32_t status);
    // Closes a call no longer in the manager: state 5, onCallClosed, then the reference drops.
    void finishCall(PhoneCall::Ptr call);
    void markChatCall(PhoneCall* call, bool joined, bool active);

    std::map<uint64_t, PhoneCall::Ptr> m_calls;
    std::set<uint64_t> m_readyPersonas;
    std::vector<PhoneCall::Ptr> m_pending;
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::APhoneCallManager: the phone calls of all personas of one client. This base receives
// the service's phone-call commands as tasks from the per-persona receivers (NetPCM) through
// post(), which hands them to the client's UI side; the call table and its reconciliation are
// filled in by the phone-call stage. Counted; runs on its own thread (the UI thread in the base).
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <functional>

namespace ZAZ::UI {

class NetClient;
class PCMemberInfo;
class PhoneCallInfo;
class PhoneCallMoveInfo;

class APhoneCallManager : public RefObj {
public:
    using Ptr = RefObj::Ptr<APhoneCallManager>;
    using Task = std::function<void()>;

    // Takes a reference of the client (may be null in tests that override post).
    explicit APhoneCallManager(NetClient* client);
    ~APhoneCallManager() override;

    // Told on the manager's thread when the client's network side closes; empty in the base.
    virtual void onClientClosed() {}
    // True: tasks for the manager may run on the thread that has them.
    virtual bool callsInPlace() { return true; }
    // Hands the task to the client's UI side; dropped when the client has none.
    virtual void post(Task task);

    // Service commands, each run as a task on the manager's thread; empty in this base.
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
    virtual void onChatStartFailed(const UserChatID& chatId);
    virtual void onCallEnded(uint64_t callId);

    NetClient* client() const noexcept { return m_client; }

protected:
    NetClient* m_client;
};

} // namespace ZAZ::UI

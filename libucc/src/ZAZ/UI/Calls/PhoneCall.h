#pragma once
// ZAZ::UI::PhoneCall: one telephone call as the client model sees it: the call record, this
// device's relation to the call, the call state, its members and the requests that wait until the
// call's persona is ready. Created, owned and closed by the phone-call manager; call sessions hold
// references of their own. Counted; every operation runs on the manager's thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Calls/PCMember.h"
#include "ZAZ/UI/Calls/PhoneCallAction.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZAZ::UI {

class APhoneCallManager;
class NetClient;
class PhoneCallMoveInfo;
struct PhoneCallParams;

class PhoneCall : public RefObj {
public:
    using Ptr = RefObj::Ptr<PhoneCall>;

    // Derived state flags.
    enum Flags : uint32_t {
        PCF_PEER_USER = 0x0001,
        PCF_RINGING = 0x0002,
        PCF_MEETING_RINGING = 0x0004,
        PCF_MEETING_WAIT = 0x0008,
        PCF_ELSEWHERE = 0x0010,
        PCF_GROUP = 0x0020,
        PCF_MEDIA = 0x0040,
        PCF_CONNECTED = 0x0080,
        PCF_MEETING = 0x0100,
        PCF_OUTGOING = 0x0200,
        PCF_INCOMING = 0x0400,
        PCF_CHAT = 0x0800,
        PCF_EXTRA = 0x1000,
    };
    // Marks of this device's requests.
    enum ActionFlags : uint32_t {
        PCA_READY = 0x01,
        PCA_HUNGUP = 0x02,
        PCA_ACCEPTED = 0x04,
        PCA_UPGRADED = 0x08,
        PCA_SELF = 0x10,
        PCA_INACTIVE = 0x20,
        PCA_UNCONFIRMED = 0x40,
    };
    static constexpr uint32_t kStateRinging = 2;
    static constexpr uint32_t kStateEstablished = 3;
    static constexpr uint32_t kStateClosed = 5;
    static constexpr const char* kChatPrefix = "chat:";

    // A number of 0 takes the next call number.
    PhoneCall(NetClient* client, PhoneCallInfo* info, uint32_t status, uint32_t number);
    ~PhoneCall() override;

    // The next value of the process-wide call number counter (the first is 1).
    static uint32_t nextCallNumber() noexcept;

    // --- Operations of the call sessions
    void accept(bool transfer);
    void hungup();
    // Joins two calls into one group call: one stays and becomes the group call, the other is
    // accepted into it. Two group calls are not merged.
    static void merge(PhoneCall* a, PhoneCall* b, uint64_t meetingId);
    bool transferToCall(PhoneCall* other);
    bool transferToNumber(const std::string& number);
    bool upgradeToGroup(uint64_t meetingId);
    void addMember(const PhoneCallParams& params);
    void dropMember(uint64_t memberId);

    // --- Operations of the manager and the plug-in
    void start();
    // Re-derives state and flags; true when anything changed.
    bool update();
    // Replaces the record when it differs, stores the status; true when anything changed.
    bool updateInfo(PhoneCallInfo* record, uint32_t status);
    bool applyMove(const PhoneCallMoveInfo& move);
    void setCallId(uint64_t id);
    // Schedules the action at once when ready, else keeps it (takes a reference).
    void queueAction(PhoneCallAction* action);
    void markReady();
    void markUnconfirmed();
    PCMember* findMember(uint64_t memberId) const;
    void putMember(PCMember* member);
    // Removes and returns the member (the caller owns the map's reference); none when absent.
    PCMember::Ptr takeMember(uint64_t memberId);
    // Removes and returns every member in id order.
    std::vector<PCMember::Ptr> takeMembers();
    // Moves to the closed state (with update) unless closed already.
    void close();

    // --- State
    PhoneCallInfo* info() const noexcept { return m_info.get(); }
    uint64_t callId() const noexcept { return m_info->callId; }
    uint32_t number() const noexcept { return m_number; }
    uint32_t flags() const noexcept { return m_flags; }
    uint32_t actionFlags() const noexcept { return m_actionFlags; }
    bool has(uint32_t flag) const noexcept { return (m_flags & flag) != 0; }
    bool hasAction(uint32_t flag) const noexcept { return (m_actionFlags & flag) != 0; }
    void setFlag(uint32_t flag, bool on) noexcept { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    void setAction(uint32_t flag, bool on) noexcept
    {
        m_actionFlags = on ? (m_actionFlags | flag) : (m_actionFlags & ~flag);
    }
    bool isGroup() const noexcept { return has(PCF_GROUP); }
    bool isChat() const noexcept { return has(PCF_CHAT); }
    uint32_t state() const noexcept { return m_state; }
    uint32_t status() const noexcept { return m_status; }
    void setStatus(uint32_t status) noexcept { m_status = status; }
    uint32_t price() const noexcept { return m_price; }
    void setPrice(uint32_t price) noexcept { m_price = price; }
    const ZAZ::UserChatID& chatId() const noexcept { return m_chatId; }
    const std::map<uint64_t, PCMember::Ptr>& members() const noexcept { return m_members; }
    // Actions kept until the persona is ready, in the order made.
    const std::vector<PhoneCallAction::Ptr>& keptActions() const noexcept { return m_actions; }
    // True when a kept action has this name.
    bool keeps(const char* actionName) const noexcept;
    NetClient* client() const noexcept { return m_client.get(); }
    APhoneCallManager* manager() const noexcept { return m_manager; }
    void setManager(APhoneCallManager* manager) noexcept { m_manager = manager; }

private:
    void takeOnDevice();
    void acceptInto(PhoneCall* keep);
    bool isOwnAddressCall() const;

    RefObj::Ptr<NetClient> m_client;
    PhoneCallInfo::Ptr m_info;
    uint32_t m_number = 0;
    uint32_t m_actionFlags = 0;
    uint32_t m_flags = 0;
    uint32_t m_state = 0;
    std::map<uint64_t, PCMember::Ptr> m_members;
    std::vector<PhoneCallAction::Ptr> m_actions;
    APhoneCallManager* m_manager = nullptr;
    uint32_t m_status = 0;
    uint32_t m_price = 0;
    ZAZ::UserChatID m_chatId;
};

} // namespace ZAZ::UI

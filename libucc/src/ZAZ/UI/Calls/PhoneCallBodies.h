#pragma once
// ZAZ::UI phone-call bodies: the fields of each phone-call action of PhoneCallActions.h and how
// they are written into its packet: the value of the fixed part and the entries after it.
#include "UCP/PKT/PhoneCall.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class PhoneCall;

// The common part: the bound call id, no value, no entries, nothing taken at scheduling.
struct PhoneCallBody {
    static constexpr bool kCarriesCallId = true;
    uint64_t value() const noexcept { return 0; }
    void write(UCP::PKT::PhoneCall&) const {}
    void scheduled(PhoneCall&) {}
};

// Takes a call on this device, or accepts it into another call (a merge). The value is the other
// call; flags bit 0 asks for a transfer to this client.
struct AcceptBody : PhoneCallBody {
    static constexpr const char* kName = "AcceptPhoneCall";

    AcceptBody(bool transfer, uint64_t otherCallId) : otherCallId(otherCallId), transfer(transfer) {}
    uint64_t value() const noexcept { return otherCallId; }
    void write(UCP::PKT::PhoneCall& p) const;

    uint64_t otherCallId = 0;
    bool transfer = false;
    // Set by a merge into a chat call.
    ZAZ::UserChatID chatId;
    std::string ac;
};

// Calls a further party into a call.
struct AddBody : PhoneCallBody {
    static constexpr const char* kName = "AddPhoneCall";

    AddBody(std::string from, std::string to, uint32_t intent);
    void write(UCP::PKT::PhoneCall& p) const;

    std::string from;
    std::string to;
    // Set for a chat call.
    std::string ac;
    uint32_t intent = 0;
};

// Drops one member of a call, the value.
struct DropMemberBody : PhoneCallBody {
    static constexpr const char* kName = "DropMember";

    explicit DropMemberBody(uint64_t memberId) : memberId(memberId) {}
    uint64_t value() const noexcept { return memberId; }

    uint64_t memberId = 0;
};

// Hangs a call up.
struct HungupBody : PhoneCallBody {
    static constexpr const char* kName = "HungupPhoneCall";
};

// Starts an outgoing call. It keeps the call's record and number as they were when it was scheduled;
// the service answers with its own PC_START. A start carries call id 0.
struct StartBody : PhoneCallBody {
    static constexpr const char* kName = "StartPhoneCall";
    static constexpr bool kCarriesCallId = false;

    void write(UCP::PKT::PhoneCall& p) const;
    void scheduled(PhoneCall& call);
    // The record and number the request carries (schedule takes them from the call).
    void setRecord(PhoneCallInfo* record, uint32_t number);

    PhoneCallInfo::Ptr record;
    uint32_t number = 0;
};

// Transfers a call to another call or to a number.
struct TransferBody : PhoneCallBody {
    static constexpr const char* kName = "TransferPhoneCall";

    TransferBody(uint64_t targetCallId, std::string number);
    void write(UCP::PKT::PhoneCall& p) const;

    uint64_t targetCallId = 0;
    std::string number;
};

// Upgrades a call to the meeting of the value.
struct UpgradeBody : PhoneCallBody {
    static constexpr const char* kName = "UpgradePhoneCall";

    explicit UpgradeBody(uint64_t meetingId) : meetingId(meetingId) {}
    uint64_t value() const noexcept { return meetingId; }

    uint64_t meetingId = 0;
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::PhoneCallInfo: the record of one phone call as the service describes it (ids, numbers,
// peer, media leg and the packed call attributes), with the reader of its key/value entries.
// Counted; built on the network thread, then only read, or changed by the call's own thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
} // namespace UCP::PKT

namespace ZAZ::UI {

class PhoneCallMoveInfo;

class PhoneCallInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<PhoneCallInfo>;

    enum Direction : uint32_t { Incoming = 1, Outgoing = 2 };
    enum Intent : uint32_t { Ordinary = 1, MeetingParticipant = 2 };
    static constexpr uint32_t kGroupCall = 2;

    // The entries of a call record as read (texts point into the packet) or built.
    struct Fields {
        uint64_t attributes = 0;    // 48, packed
        uint64_t bridgeId = 0;      // 132
        uint64_t extraId = 0;       // 139
        uint64_t meetingId = 0;     // 145
        uint64_t peerUid = 0;       // 133
        Utils::StrSlice ownNumber;  // 120
        Utils::StrSlice peerNumber; // 134
        Utils::StrSlice peerName;   // 135
        Utils::StrSlice sbc;        // 136
        Utils::StrSlice did;        // 137
        Utils::StrSlice ac;         // 131
        Utils::StrSlice pin;        // 140
        Utils::StrSlice key;        // 138

        // Reads every entry from the cursor to the end; unknown keys are logged and skipped.
        // Throws the cursor's Exception on a truncated entry or a known key of the wrong type.
        void read(UCP::PKT::KVCursor cursor);
        // The call status: the high four bits of the attributes' second byte.
        uint32_t status() const noexcept { return (attributes >> 12) & 0xF; }
        // Packs direction, intent, type, status and the extra flag as key 48 carries them.
        static uint64_t packAttributes(uint32_t direction, uint32_t intent, uint32_t type, uint32_t status,
                                       bool extraFlag) noexcept;
    };

    PhoneCallInfo(uint64_t callId, uint64_t personaId, const Fields& fields);

    // Every field but personaId and extraFlag is equal (texts byte for byte).
    bool equals(const PhoneCallInfo& other) const noexcept;
    // Takes the move's bridge, media-leg texts (not the key) and type.
    void applyMove(const PhoneCallMoveInfo& move);

    uint64_t callId = 0;
    uint64_t bridgeId = 0;
    uint64_t extraId = 0;
    uint64_t meetingId = 0; // 1 is stored as 0
    uint64_t personaId = 0;
    std::string ownNumber;
    uint64_t peerUid = 0;
    std::string peerNumber;
    std::string peerName;
    std::string sbc;
    std::string did;
    std::string ac;
    std::string pin;
    std::string key;
    uint32_t type = 0;
    uint32_t direction = 0;
    uint32_t intent = 0;
    bool extraFlag = false;
};

} // namespace ZAZ::UI

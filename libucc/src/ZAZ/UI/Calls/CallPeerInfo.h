#pragma once
// ZAZ::UI::CallPeerInfo: one call of the call history as the service sends it, and the key of the
// group of calls with one peer. A plain value.
#include <compare>
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
}

namespace ZAZ::UI {

struct CallGroupKey {
    uint64_t peerId = 0;
    bool peerKind2 = false;
    auto operator<=>(const CallGroupKey&) const = default;
};

class CallPeerInfo {
public:
    enum : uint32_t { AlertFlag = 0x8, DirectionIncoming = 1 };

    // Reads one record: steps into a group opener at the cursor, fills the fields up to the closing
    // key (or the end) and steps over that key only in the whole-body form. Throws the cursor's
    // Exception on a truncated entry or a known key of the wrong type.
    void read(UCP::PKT::KVCursor& cursor, bool wholeBody);

    CallGroupKey key() const noexcept { return {peerId, peerKind2}; }
    bool hasAlert() const noexcept { return (flags & AlertFlag) != 0; }
    bool isOutgoing() const noexcept { return direction != DirectionIncoming; }
    // A telephone number, not a service user: top byte 1.
    static bool isPhoneId(uint64_t id) noexcept { return (id >> 56) == 1; }

    uint64_t peerId = 0;
    bool peerKind2 = false;        // 121 == 2
    std::string localNumber;       // 120
    uint64_t peerUserId = 0;       // 65 in 128
    std::string peerName;          // 3 in 128
    std::string peerInternational; // 98 in 128
    std::string peerLocal;         // 99 in 128
    std::string peerRaw;           // 91 in 128
    std::string peerCountry;       // 97 in 128
    uint64_t ts = 0;               // 119
    uint64_t time = 0;             // 123
    uint32_t direction = 0;        // 122
    uint32_t duration = 0;         // 124
    uint32_t status = 0;           // 125
    uint32_t flags = 0;            // 127
    int64_t cost = 0;              // 142
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::SocialIdInfo: one social id of a contact (protocol, label, value, kind) and its
// key/value form inside UCP packets. A plain value.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class SocialIdInfo {
public:
    enum Key : uint32_t { KeyValue = 1, KeyType = 102, KeyProtocol = 108, KeyLabel = 109 };

    // Steps into a group opener at the cursor, reads up to the closing key (or the end) and, with
    // skipGroupEnd, steps over it. Throws the cursor's Exception on a malformed entry.
    void read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd);
    // Appends type, protocol, label and value.
    void write(UCP::PKT::KVPacket& packet) const;

    bool operator==(const SocialIdInfo&) const = default;

    std::string protocol; // 108
    std::string label;    // 109
    std::string value;    // 1
    uint32_t extra = 0;   // not on the wire
    uint32_t type = 0;    // 102
};

} // namespace ZAZ::UI

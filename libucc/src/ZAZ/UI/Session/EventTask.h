#pragma once
// ZAZ::UI::EventTask: reads one event packet (type 44) and builds the resolver task that carries the
// change to the UI side; none for unsupported codes. The network loop only.
#include <cstdint>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class ResolvTask;

class EventTask {
public:
    // Values read from one event packet.
    struct Values {
        uint32_t code = 0;
        uint64_t timeStamp = 0; // 11
        uint64_t version = 0;   // 13
        uint64_t chatFirst = 0; // 22
        uint64_t chatSecond = 0;
        uint64_t peer = 0;      // 65
        bool kindFlag = false;  // 121 == 2
        uint64_t meetingId = 0; // 145
    };

    // False for unsupported codes; throws Exception on a malformed entry.
    static bool read(const UCP::PKT::KVPacket& packet, Values& out);
    // A new task (count 1) or null; malformed packets are logged and give null.
    static ResolvTask* make(const UCP::PKT::KVPacket& packet);
};

} // namespace ZAZ::UI

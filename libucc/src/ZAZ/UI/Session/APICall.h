#pragma once
// ZAZ::UI::APICall: the data of one service API request, as GenericAPIRequest and the UI's requests
// take it: the command and its name, the packet the Params policy builds for the command, and the
// Reply record that reads each OK packet of the answer. The rows of the family are the aliases in
// APICalls.h.
#include "ZAZ/UI/Session/APICommand.h"

#include <utility>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

template <APICommand C, class Reply, class Params>
struct APICall : Reply {
    static constexpr APICommand kCommand = C;
    static constexpr const char* kName = nameOf(C);

    template <class... Args>
    static UCP::PKT::APIRequest* makePacket(Args&&... args)
    {
        return Params::build(wire(C), std::forward<Args>(args)...);
    }
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet) { Reply::readEntries(packet, kName); }
};

} // namespace ZAZ::UI

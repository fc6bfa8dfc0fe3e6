#pragma once
// qv::MTE::P2P::ICECandidate: one address a direct channel offers or takes: type 1 LAN, 2 STUN;
// ip4 in host order. Text form "type:%u,id:%u,priority:%u,ip4:%08X,port:%u" (P2P-ICE lines).
#include "RefObj.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::MTE::P2P {

class ICECandidate : public RefObj {
public:
    using Ptr = RefObj::Ptr<ICECandidate>;
    enum Type : uint32_t { LAN = 1, STUN = 2 };

    // Unknown items are logged and skipped; missing ones stay 0; a number past 2^32 - 1 reads as
    // 2^32 - 1 (it does not wrap into range).
    static Ptr fromText(std::string_view text);
    // With the next process-wide id (the first is 1).
    static Ptr create(uint32_t type, uint32_t priority, uint32_t ip4, uint32_t port);
    std::string toText() const;
    // A port a socket can reach: 1..65535 (a peer's text may name any number).
    bool hasUsablePort() const noexcept { return port != 0 && port <= 65535; }

    uint32_t id = 0, type = 0, priority = 0, ip4 = 0, port = 0;
};

} // namespace qv::MTE::P2P

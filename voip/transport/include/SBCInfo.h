#pragma once
// qv::SBCInfo: what the session border controller told a call (welcome frame, connection), shared
// by the session, its signalling channel and the media transports. Every field is read and
// written under lock.
#include "Utils/Mutex.h"

#include <cstdint>
#include <string>

namespace qv {

struct SBCInfo {
    Utils::Mutex lock;
    uint32_t sid TK_GUARDED_BY(lock) = 0;           // WS2SIP session id
    uint32_t key TK_GUARDED_BY(lock) = 0;           // WS2SIP session key (a secret: never logged)
    uint32_t mediaKey TK_GUARDED_BY(lock) = 0;      // rtpKey of the welcome, used by the media transports
    uint32_t serverVersion TK_GUARDED_BY(lock) = 0; // protocol version of the welcome
    std::string gatewayUrl TK_GUARDED_BY(lock);
    std::string vqrUrl TK_GUARDED_BY(lock);
    uint32_t welcomeTime TK_GUARDED_BY(lock) = 0; // monotonic ms of the last welcome
    std::string stunServer TK_GUARDED_BY(lock);
    std::string ipv6Prefix TK_GUARDED_BY(lock); // first 96 bits of the SBC's IPv6 address, ending in ':'
    std::string localIPv4 TK_GUARDED_BY(lock);  // local IPv4 address in host order as "%08X"

    // A copy of the gateway URL, taken under the lock.
    std::string getGatewayURL() TK_EXCLUDES(lock);
    // The same copy under the name the screen-share engine knows it by.
    std::string getHost() TK_EXCLUDES(lock) { return getGatewayURL(); }
    // Zeroes the numbers (the key first) and empties the texts.
    void clear() TK_REQUIRES(lock);
    // What a new signalling channel starts from: the welcome's numbers zeroed (the key first), the
    // gateway URL and the IPv6 prefix emptied; the STUN server, the report URL and the local IPv4
    // address stay until the channel's welcome and connection give new ones.
    void resetForChannel() TK_REQUIRES(lock);
};

} // namespace qv

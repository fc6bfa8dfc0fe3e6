#pragma once
// qv::SBCInfo: what the session border controller told a call (welcome frame, connection), shared
// by the session, its signalling channel and the media transports. Every field is read and
// written under lock.
#include <cstdint>
#include <mutex>
#include <string>

namespace qv {

struct SBCInfo {
    std::mutex lock;
    uint32_t sid = 0;           // WS2SIP session id
    uint32_t key = 0;           // WS2SIP session key (a secret: never logged)
    uint32_t mediaKey = 0;      // rtpKey of the welcome, used by the media transports
    uint32_t serverVersion = 0; // protocol version of the welcome
    std::string gatewayUrl;
    std::string vqrUrl;
    uint32_t welcomeTime = 0; // monotonic ms of the last welcome
    std::string stunServer;
    std::string ipv6Prefix; // first 96 bits of the SBC's IPv6 address, ending in ':'
    std::string localIPv4;  // local IPv4 address in host order as "%08X"

    // Zeroes the numbers (the key first) and empties the texts.
    void clear();
};

} // namespace qv

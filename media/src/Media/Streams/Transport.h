#pragma once
// Media::Streams::Transport: where streams put their packets on the wire. The layer calls it on its
// sending threads (capture for RTP, capture or render for RTCP); it must not block on the network.

#include <cstddef>
#include <cstdint>

namespace Media::Streams {

struct PacketOptions {
    int64_t packet_id = -1;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual bool SendRtp(const uint8_t* packet, size_t length, const PacketOptions& options) = 0;
    virtual bool SendRtcp(const uint8_t* packet, size_t length) = 0;
};

} // namespace Media::Streams

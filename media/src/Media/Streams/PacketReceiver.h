#pragma once
// Media::Streams::PacketReceiver: where received RTP and RTCP enter a call.

#include <cstddef>
#include <cstdint>

namespace Media::Streams {

enum class MediaType { ANY, AUDIO, VIDEO, DATA };

class PacketReceiver {
public:
    enum DeliveryStatus { DELIVERY_OK, DELIVERY_UNKNOWN_SSRC, DELIVERY_PACKET_ERROR };

    virtual ~PacketReceiver() = default;
    // packet_time_us: arrival time, or -1 for now.
    virtual DeliveryStatus DeliverPacket(MediaType media_type, const uint8_t* packet, size_t length,
                                         int64_t packet_time_us) = 0;
};

} // namespace Media::Streams

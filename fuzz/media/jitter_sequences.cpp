// Arbitrary bytes as a sequence of received packets and playout pulls for the jitter buffer: each
// 8-byte record is one packet (sequence number, timestamp step, SSRC, arrival step, payload size)
// followed by some pulls. The buffer must stay within its packet bound whatever arrives.
#include "FuzzLog.h"
#include "Media/Jitter/JitterBuffer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    using Media::Jitter::JitterBuffer;
    JitterBuffer::Config config;
    config.maxPackets = 20;
    config.maxPayloadBytes = 200;
    JitterBuffer buffer(config);
    int64_t now = 0;
    uint32_t timestamp = 0;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint8_t* r = data + i;
        Media::Jitter::JitterPacket p;
        p.sequenceNumber = uint16_t((r[0] << 8) | r[1]);
        timestamp += uint32_t((r[2] << 8) | r[3]);
        p.timestamp = timestamp;
        p.ssrc = r[4] & 3;
        p.audio = (r[4] & 4) == 0;
        now += r[5];
        p.payload.assign(r[6], r[7]);
        (void)buffer.Insert(std::move(p), now);
        for (int pulls = r[7] & 7; pulls > 0; --pulls) {
            const auto out = buffer.Pop(now);
            if (out.kind == JitterBuffer::Output::Kind::Packet && out.packet.payload.size() > 200) std::abort();
        }
        if (buffer.GetStats().packets > 20) std::abort();
    }
    return 0;
}

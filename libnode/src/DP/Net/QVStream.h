#pragma once
// DP::Net::QVStream: the handle of one screen-share stream for the screen-share client: sends what the
// host produces and pulls what a node receives. Made by Session::getQVStream, owned by the caller.
// One handle must not be used from two threads at once.
#include "RefObj.h"

#include <cstdint>
#include <vector>

namespace DP::Net {

class Data;

class QVStream {
public:
    QVStream(uint32_t cnfId, uint32_t strmId, uint32_t firstNode);
    QVStream(const QVStream&) = delete;
    QVStream& operator=(const QVStream&) = delete;
    virtual ~QVStream();

    virtual const char* getName() = 0;
    virtual uint32_t getDelay() = 0;
    virtual uint32_t getSentFrames() = 0;
    virtual bool hasReadySubscriber() = 0;
    virtual bool hasMeta() = 0;
    virtual void sendMeta(const uint8_t* data, uint32_t size) = 0;
    virtual void sendBlock(uint16_t index, const uint8_t* data, uint32_t size) = 0;
    // False when no blocks wait; else they go out as the end of a frame.
    virtual bool flush() = 0;
    virtual void sendAppData(const uint8_t* data, uint32_t size) = 0;
    virtual void sendProperty(const uint8_t* data, uint32_t size, uint32_t id) = 0;
    virtual void sendLatestData(const uint8_t* data, uint32_t size) = 0;
    // Reliable data towards the host; sid keeps its low 28 bits.
    virtual void sendRData(uint32_t sid, uint32_t type, const uint8_t* data, uint32_t size, bool requestAck) = 0;
    virtual void rewind() = 0;
    virtual RefObj::Ptr<Data> getNextData() = 0;
    virtual RefObj::Ptr<Data> getNextRData() = 0;

    // The codec's metadata framed as u32 size, the bytes, 12 zero bytes.
    void sendMeta(const std::vector<uint8_t>& bytes);
    void sendBlock(uint16_t index, const std::vector<uint8_t>& bytes)
    {
        sendBlock(index, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The metadata bytes of a received META body (the inverse of sendMeta).
    static std::vector<uint8_t> extractMeta(const uint8_t* body, uint32_t size);

    const uint32_t cnfId;
    const uint32_t strmId;
    const uint32_t firstNode;
};

} // namespace DP::Net

#pragma once
// Protocols::BufferedStream: collects received bytes in a growing buffer for a derived parser
// (processData). `wanted` is how many bytes the parser needs before it is called again;
// kStopReading ends reading. Thread: the loop of its stream.
#include "Protocols/IProtocol.h"
#include "Utils/Buffer.h"

#include <cstdint>

namespace Protocols {

class BufferedStream : public IProtocol {
public:
    static constexpr uint32_t kStopReading = 0xFFFFFFFF;

    BufferedStream(uint32_t initialCapacity, uint32_t maximumSize);
    ~BufferedStream() override;

    // Parses from the start of data; returns how many bytes it consumed. May set `wanted`.
    virtual uint32_t processData(const uint8_t* data, uint32_t size) = 0;

    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;
    // Leaves the unparsed bytes with the stream and takes what the stream held.
    void detach(ASIO::IOStream* stream) override;
    void onStreamDetached(ASIO::IOStream* stream);

    uint32_t wanted = 0;

protected:
    Utils::Buffer m_buffer;
    uint32_t m_maximumSize;
    // Bytes of the buffer already parsed during the current delivery.
    uint32_t m_consumed = 0;
    // Start of a fresh area for the stream (the whole buffer).
    void requestWhole(uint8_t*& data, uint32_t& size);
};

} // namespace Protocols

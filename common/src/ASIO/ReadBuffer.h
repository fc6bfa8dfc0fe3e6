#pragma once
// ASIO::ReadBuffer: hands bytes a transport produced (decrypted data ...) to its upper protocol
// by the stream's request-and-deliver contract; bytes arriving with no area requested wait.
// Thread: the transport's event loop.
#include "Utils/Buffer.h"

#include <cstdint>

namespace ASIO {

class IOTransport;

class ReadBuffer {
public:
    explicit ReadBuffer(IOTransport* transport);
    virtual ~ReadBuffer() = default;

    // The upper protocol's next area; pending bytes are delivered to it on the loop.
    void requestData(uint8_t* data, uint32_t size);
    // New bytes from the transport.
    void onNewData(const uint8_t* data, uint32_t size);
    // Copies into the requested area(s); returns the number of bytes taken.
    uint32_t deliver(const uint8_t* data, uint32_t size);
    // The free part of the requested area, for a producer that writes into it directly; null
    // (room 0) without a request, for a 0-byte request, or while earlier bytes wait (they go first).
    uint8_t* freeArea(uint32_t& room);
    // n bytes were written into freeArea(). A full area goes up at once; in read mode ReadSome a
    // partly filled one waits for flush(), so that one delivery carries what one read decrypted.
    void commit(uint32_t n);
    // Hands up a partly filled area (read mode ReadSome).
    void flush();

    uint32_t pendingSize() const noexcept { return m_pending.size(); }
    bool hasRequest() const noexcept { return m_area != nullptr; }

private:
    void deliverPending();
    // Counts n more bytes in the area and hands it over once the read is complete; false when
    // delivery must stop (no area, or a second wake of a 0-byte request).
    bool advance(uint32_t n, bool& emptyAreaServed);

    IOTransport* m_transport;
    uint8_t* m_area = nullptr;
    uint32_t m_areaSize = 0;
    uint32_t m_filled = 0;
    Utils::Buffer m_pending;
    bool m_postPending = false;
};

} // namespace ASIO

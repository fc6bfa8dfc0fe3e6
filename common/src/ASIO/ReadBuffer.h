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

    uint32_t pendingSize() const noexcept { return m_pending.size(); }
    bool hasRequest() const noexcept { return m_area != nullptr; }

private:
    void deliverPending();

    IOTransport* m_transport;
    uint8_t* m_area = nullptr;
    uint32_t m_areaSize = 0;
    uint32_t m_filled = 0;
    Utils::Buffer m_pending;
    bool m_postPending = false;
};

} // namespace ASIO

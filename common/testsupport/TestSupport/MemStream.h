#pragma once
// TestSupport::MemStream: an in-memory stream at the bottom of a transport chain or under a
// protocol driven by hand. What the protocol sends is collected (and handed to onSent); bytes
// injected by the test are delivered on the loop in chunks of at most chunkSize, like a socket in
// read mode 1 (or exact counts in mode 2), or fed at once to a given protocol. The Nth read or
// write can be made to fail. Thread: the test's loop.
#include "TestSupport/StubStream.h"
#include "ASIO/Error.h"
#include "Protocols/IProtocol.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class MemStream : public StubStream {
public:
    MemStream(boost::asio::io_context& context, Protocols::IProtocol* protocol)
        : StubStream("MemStream", protocol, &context), m_context(context)
    {}
    // On its own context, for a protocol driven through feed(target, …) without being the stream's.
    MemStream() : StubStream("MemStream"), m_context(io) {}

    static std::shared_ptr<MemStream> create(boost::asio::io_context& context, Protocols::IProtocol* protocol)
    {
        return std::make_shared<MemStream>(context, protocol);
    }

    // Connects at once (state 2 and the protocol's onConnected).
    void connect() { onConnected(); }

    // Bytes from the peer.
    void inject(const void* data, size_t size)
    {
        inbox.append(static_cast<const char*>(data), size);
        schedule();
    }
    void inject(const std::string& s) { inject(s.data(), s.size()); }

    // Delivers bytes at once, straight to target, into the area asked for (split further when the
    // area is smaller), as socket reads would. False once target stops reading.
    bool feed(Protocols::IProtocol& target, const std::string& bytes)
    {
        size_t pos = 0;
        while (pos < bytes.size()) {
            if (!m_area || m_size == 0) return false;
            uint32_t n = static_cast<uint32_t>(std::min<size_t>(m_size, bytes.size() - pos));
            std::memcpy(m_area, bytes.data() + pos, n);
            uint8_t* d = m_area;
            uint32_t s = n;
            m_area = nullptr;
            pos += n;
            if (!target.onDataReceived(this, d, s)) return false;
            m_area = d;
            m_size = s;
        }
        return true;
    }

    void requestData(uint8_t* data, uint32_t size) override
    {
        uint32_t c = takeReturnedData(data, size);
        if (c > 0) {
            auto self = std::static_pointer_cast<MemStream>(ptr());
            boost::asio::post(m_context, [self, data, c] { self->complete(data, c); });
            return;
        }
        m_area = data;
        m_size = size;
        schedule();
    }

    void sendBuffer(Utils::IBuffer* buffer) override
    {
        if (state() >= Flushing) {
            dropped++;
            buffer->release();
            return;
        }
        if (failWrite && ++writes == failWrite) {
            buffer->release();
            auto self = std::static_pointer_cast<MemStream>(ptr());
            boost::asio::post(m_context, [self] { self->reportIOError(WRITE, ASIO::Error("test write failure", 32)); });
            return;
        }
        std::string bytes(reinterpret_cast<const char*>(buffer->data()), buffer->size());
        sent += bytes;
        buffers.push_back(bytes);
        flags.push_back(buffer->sendFlags);
        bool closeAfter = buffer->sendFlags & Utils::IBuffer::BUF_CLOSE_AFTER_SEND;
        buffer->release();
        if (onSent) onSent(bytes);
        if (closeAfter) close();
    }

    // Chunk size of each delivery; 0 means whatever fits.
    uint32_t chunkSize = 0;
    // 1-based number of the read that fails (0: none).
    uint32_t failRead = 0;
    uint32_t reads = 0;
    // 1-based number of the write that fails (0: none).
    uint32_t failWrite = 0;
    uint32_t writes = 0;
    uint32_t dropped = 0;
    std::string inbox;
    std::string sent;
    std::vector<std::string> buffers;
    std::vector<uint32_t> flags;
    std::function<void(const std::string&)> onSent;

private:
    void schedule()
    {
        if (!m_area || m_posted || (inbox.empty() && !(failRead && reads + 1 == failRead))) return;
        m_posted = true;
        auto self = std::static_pointer_cast<MemStream>(ptr());
        boost::asio::post(m_context, [self] { self->deliver(); });
    }

    void deliver()
    {
        m_posted = false;
        if (!m_area || state() != Connected) return;
        ++reads;
        uint8_t* area = m_area;
        m_area = nullptr;
        if (failRead && reads == failRead) {
            reportIOError(READ, ASIO::Error("test read failure", 104));
            return;
        }
        uint32_t n = std::min<uint32_t>(m_size, static_cast<uint32_t>(inbox.size()));
        if (chunkSize) n = std::min(n, chunkSize);
        if (readMode == ReadExact && n < m_size) {
            m_area = area; // wait for the whole count
            --reads;
            return;
        }
        std::memcpy(area, inbox.data(), n);
        inbox.erase(0, n);
        complete(area, n);
    }

    void complete(uint8_t* data, uint32_t n)
    {
        if (state() != Connected) return;
        try {
            if (onDataReceived(data, n) && state() == Connected) requestData(data, n);
        } catch (const std::exception& e) {
            reportIOError(READ, ASIO::Error(e.what(), -1));
        }
    }

    boost::asio::io_context& m_context;
    uint8_t* m_area = nullptr;
    uint32_t m_size = 0;
    bool m_posted = false;
};

} // namespace TestSupport

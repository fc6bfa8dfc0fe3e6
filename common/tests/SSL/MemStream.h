#pragma once
// MemStream: an in-memory stream at the bottom of a transport chain. What the protocol sends is
// collected (and handed to onSent); bytes injected by the test are delivered on the loop in
// chunks of at most chunkSize, like a socket in read mode 1 (or exact counts in mode 2). The Nth
// read can be made to fail. Thread: the test's loop.
#include "TestSupport/StubStream.h"
#include "Protocols/IProtocol.h"
#include "Utils/Buffer.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestUtil {

class MemStream : public TestSupport::StubStream {
public:
    MemStream(boost::asio::io_context& context, Protocols::IProtocol* protocol)
        : StubStream("MemStream", protocol, &context), m_context(context)
    {
    }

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
        bool closeAfter = buffer->sendFlags & Utils::IBuffer::CloseAfterSend;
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

// Runs the context until cond holds, at most limit long; true when cond holds. Returns early
// when the context runs out of work.
template <class Cond>
bool pumpUntil(boost::asio::io_context& context, Cond cond, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        context.restart();
        if (context.run_one_for(deadline - now) == 0 && context.stopped()) break;
    }
    return cond();
}

// A fixture's tear-down of its stream: closes it, runs the handlers that made ready and drops it;
// nothing when there is none.
template <class StreamPtr>
void closeAndDrain(boost::asio::io_context& context, StreamPtr& stream)
{
    if (!stream) return;
    stream->close();
    pumpUntil(context, [] { return false; }, std::chrono::milliseconds(0));
    stream.reset();
}

// The top protocol of a test chain: records what it is told.
class RecordingProtocol : public Protocols::IProtocol {
public:
    struct Log {
        int connected = 0;
        int disconnected = 0;
        std::vector<std::pair<uint32_t, std::string>> errors;
        std::string received;
        int deliveries = 0; // onDataReceived calls
        ASIO::IOStream* stream = nullptr;
        bool released = false;
    };

    explicit RecordingProtocol(std::shared_ptr<Log> log, uint32_t readSize = 1024) : m_log(std::move(log)), m_buf(readSize) {}
    ~RecordingProtocol() override { m_log->released = true; }

    void onConnected(ASIO::IOStream* stream) override
    {
        Protocols::IProtocol::onConnected(stream);
        m_log->connected++;
        m_log->stream = stream;
        if (onConnect) onConnect(stream);
        if (stream->state() == ASIO::IOStream::Connected) stream->requestData(m_buf.data(), m_buf.size());
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        m_log->received.append(reinterpret_cast<const char*>(data), size);
        ++m_log->deliveries;
        data = m_buf.data();
        size = m_buf.size();
        return true;
    }
    void onIOError(ASIO::IOStream*, uint32_t op, const ASIO::Error& error) override
    {
        m_log->errors.emplace_back(op, error.message);
    }
    void onDisconnected(ASIO::IOStream*) override { m_log->disconnected++; }

    std::function<void(ASIO::IOStream*)> onConnect;

private:
    std::shared_ptr<Log> m_log;
    std::vector<uint8_t> m_buf;
};

} // namespace TestUtil

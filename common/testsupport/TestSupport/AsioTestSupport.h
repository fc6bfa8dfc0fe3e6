/*
 * Lets a test play the network side of a stream in memory, with a protocol that notes what it is
 * told. Bytes given to feed() wait until a read is pending, then serveRead() copies them into the
 * protocol's area and delivers them; sent buffers go through the queue, startWrite() and
 * writeDone() into `written`. Connects, reads and writes finish in handlers posted to the
 * io_context, so nothing completes until the test runs it. These handlers hold a shared_ptr to the
 * stream, which must therefore be owned by one.
 */
#pragma once
// Test helpers for streams and protocols: pumpUntil() runs a context until a condition holds or a
// bound passes; TestStream is an in-memory stream whose Nth read, write or connect fails;
// RecordingProtocol counts what a stream tells its protocol.
#include "TestSupport/Pump.h"
#include "ASIO/BaseIOStream.h"
#include "ASIO/Error.h"
#include "Protocols/IProtocol.h"
#include "Utils/IBuffer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

struct ErrorRecord {
    uint32_t op;
    int32_t code;
    std::string message;
    // A plain pointer: the record does not keep the stream alive.
    ASIO::IOStream* stream;
};

// A protocol that records the stream's calls. readSize > 0 keeps requesting that many bytes.
class RecordingProtocol : public Protocols::IProtocol {
public:
    // Held by shared_ptr so that the test can still read the counts after release() has deleted
    // the protocol.
    struct Counters {
        int connected = 0;
        int disconnected = 0;
        int allSent = 0;
        int released = 0;
        int timerTicks = 0;
        std::string received;
        std::vector<ErrorRecord> errors;
    };

    // The object must come from new, as release() deletes it. The area has at least one byte even
    // when no reads are wanted.
    explicit RecordingProtocol(std::shared_ptr<Counters> c, uint32_t readSize = 0, uint32_t readMode = 1)
        : counters(std::move(c)), m_readSize(readSize), m_readMode(readMode), m_area(readSize ? readSize : 1)
    {}

    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        ++counters->connected;
        if (m_readSize) {
            stream->readMode = m_readMode;
            stream->requestData(m_area.data(), m_readSize);
        }
    }
    // On return, data and size describe the next read, and true asks the stream to start it. The
    // same area is used again, so the bytes are copied out first. They are recorded before the
    // throw, so refused data shows up in received too.
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        counters->received.append(reinterpret_cast<const char*>(data), size);
        if (throwOnData) throw std::runtime_error("protocol refused the data");
        data = m_area.data();
        size = m_readSize;
        return m_readSize != 0;
    }
    void onAllDataSent(ASIO::IOStream*) override { ++counters->allSent; }
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& e) override
    {
        counters->errors.push_back({op, e.code, e.message, stream});
    }
    void onDisconnected(ASIO::IOStream*) override { ++counters->disconnected; }
    bool onIOTimer(uint32_t, uint32_t, uint32_t) override
    {
        ++counters->timerTicks;
        return keepAlive;
    }
    void release(ASIO::IOStream*) override
    {
        ++counters->released;
        delete this;
    }

    std::shared_ptr<Counters> counters;
    bool throwOnData = false;
    bool keepAlive = false;

private:
    uint32_t m_readSize;
    uint32_t m_readMode;
    std::vector<uint8_t> m_area;
};

// An in-memory stream on a context. The test feeds inbound bytes; what the protocol sends is
// collected in `written`. Completions are posted, as a socket's would be.
class TestStream : public ASIO::BaseIOStream {
public:
    TestStream(boost::asio::io_context& ctx, Protocols::IProtocol* protocol, const char* name = "TestStream")
        : BaseIOStream(ctx, name, protocol)
    {}

    // 1-based number of the read request, write or connect that fails (0: none).
    uint32_t failReadAt = 0;
    uint32_t failWriteAt = 0;
    bool failConnect = false;
    // Largest delivery of one read in read mode 1 (0: no limit).
    uint32_t maxChunk = 0;

    std::string written;
    // Buffers that were in flight together form a single entry.
    std::vector<std::string> writes; // one entry per completed write
    // Counts requests, not deliveries, including the one serveRead() makes after a delivery. With
    // failReadAt = 2 the first read is delivered and the follow-up request fails.
    uint32_t reads = 0;
    uint32_t writesStarted = 0;

    static std::shared_ptr<TestStream> create(boost::asio::io_context& ctx, Protocols::IProtocol* protocol)
    {
        return std::make_shared<TestStream>(ctx, protocol);
    }

    void connect()
    {
        setState(Connecting);
        auto self = std::static_pointer_cast<TestStream>(shared_from_this());
        boost::asio::post(m_context, [self] {
            // The stream may have been closed between the post and this handler.
            if (self->state() != Connecting) return;
            if (self->failConnect) {
                self->reportIOError(CONNECT, ASIO::Error("Connection refused", 111));
                return;
            }
            self->resetIOTimer();
            self->armIOTimer(true);
            // sendBuffer() only queues before the connection is up, so the first write for those
            // buffers has to start here. Its writeDone() is posted and runs after onConnected()
            // has returned.
            if (!self->m_queue.empty()) self->startWrite();
            self->onConnected();
        });
    }

    void feed(const std::string& bytes)
    {
        m_inbound += bytes;
        schedule();
    }

    // The peer ends the stream: the pending and later reads fail.
    void peerClose()
    {
        // Bytes already fed are still used first. After "abc", a ReadSome read gets them and the
        // next one fails, while a ReadExact read of 4 fails with its 3 bytes undelivered.
        m_eof = true;
        schedule();
    }

    std::string localAddress() override { return "memory:1"; }
    std::string remoteAddress() override { return "memory:2"; }
    void setNoDelay(bool on) override { noDelay = on; }
    int setSysSNDBuf(int n) override { return sndBuf = n; }
    int getSysSNDBuf() override { return sndBuf; }
    int setSysRCVBuf(int n) override { return rcvBuf = n; }
    int getSysRCVBuf() override { return rcvBuf; }

    // Holds one request at a time, and the caller's area must stay valid until it is served.
    // Serving is posted, so a protocol may call this from its own callback without recursion.
    void requestData(uint8_t* data, uint32_t size) override
    {
        ++reads;
        m_area = data;
        m_size = size;
        m_filled = takeReturnedData(data, size);
        // Fixed when the request is made; serveRead() then fails it even if bytes are waiting, and
        // leaves them in m_inbound.
        m_failThis = failReadAt != 0 && reads == failReadAt;
        m_pendingRead = true;
        schedule();
    }

    void sendBuffer(Utils::IBuffer* buffer) override
    {
        uint32_t s = state();
        if (s == Connected) {
            if (m_queue.push(buffer)) startWrite();
        } else if (s == New || s == Connecting) {
            m_queue.push(buffer);
        } else {
            // In any other state the buffer will not be sent, so it is given back at once.
            buffer->release();
        }
    }

    // The socket options have no effect here; the setters just store them for the test to read.
    bool noDelay = false;
    int sndBuf = 0;
    int rcvBuf = 0;

private:
    // Keeps at most one handler posted. With a ReadSome read of 4 or more bytes pending,
    // feed("ab") and feed("cd") before the context runs arrive as one "abcd", unless maxChunk
    // splits them.
    void schedule()
    {
        if (!m_pendingRead || m_scheduled) return;
        m_scheduled = true;
        auto self = std::static_pointer_cast<TestStream>(shared_from_this());
        boost::asio::post(m_context, [self] {
            // Cleared first, because serveRead() may request more data and that schedule() would
            // otherwise be dropped.
            self->m_scheduled = false;
            self->serveRead();
        });
    }

    void serveRead()
    {
        if (!m_pendingRead) return;
        uint32_t s = state();
        if (s != Connected) {
            // From Closing on the read is dropped; in an earlier state it stays pending for a
            // later schedule(). This relies on the numeric order of the states.
            if (s >= Closing) m_pendingRead = false;
            return;
        }
        if (m_failThis) {
            m_pendingRead = false;
            reportIOError(READ, ASIO::Error("Read failed", 5));
            return;
        }
        uint32_t want = m_size - m_filled;
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(want, m_inbound.size()));
        // With maxChunk = 3 and 8 bytes waiting, repeated reads of 10 deliver 3, 3 and 2 bytes.
        if (readMode == ReadSome && maxChunk) n = std::min(n, maxChunk);
        if (n) {
            std::memcpy(m_area + m_filled, m_inbound.data(), n);
            m_inbound.erase(0, n);
            m_filled += n;
        }
        // An incomplete ReadExact keeps what it has: for a size of 4, feeding 3 bytes and then 1
        // fills the area over two calls and delivers once.
        bool complete = readMode == ReadExact ? m_filled == m_size : (m_filled > 0 || m_size == 0);
        if (!complete) {
            if (m_eof) {
                m_pendingRead = false;
                reportIOError(READ, ASIO::Error("End of file", 2));
            }
            return;
        }
        // The request is closed and its fields copied before the callback, since the protocol may
        // call requestData() from there and overwrite them.
        m_pendingRead = false;
        uint8_t* data = m_area;
        uint32_t bytes = m_filled;
        readIdleTicks = 0;
        // As a connection does: what the protocol throws becomes a READ error with code -1.
        try {
            // The callback changes data and bytes to the next area and size. It may also have
            // closed the stream, hence the second test.
            if (onDataReceived(data, bytes) && state() == Connected) requestData(data, bytes);
        } catch (const std::exception& e) {
            reportIOError(READ, ASIO::Error(e.what(), -1));
        }
    }

    void startWrite()
    {
        ++writesStarted;
        m_queue.pumpQueue();
        auto self = std::static_pointer_cast<TestStream>(shared_from_this());
        bool fail = failWriteAt != 0 && writesStarted == failWriteAt;
        boost::asio::post(m_context, [self, fail] { self->writeDone(fail); });
    }

    void writeDone(bool fail)
    {
        writeIdleTicks = 0;
        uint32_t s = state();
        // A write may still finish while Flushing; in other states its result is ignored.
        if (s != Connected && s != Flushing) return;
        if (fail) {
            reportIOError(WRITE, ASIO::Error("Write failed", 32));
            return;
        }
        std::string chunk;
        // Copied while the buffers are still in flight, before iosWriteComplete() is called.
        for (const auto& b : m_queue.inFlight()) chunk.append(static_cast<const char*>(b.data()), b.size());
        written += chunk;
        writes.push_back(chunk);
        uint32_t flags = m_queue.iosWriteComplete();
        // The close flag goes before the queue: no further write is started here for buffers
        // queued behind this one.
        if (flags & Utils::IBuffer::BUF_CLOSE_AFTER_SEND)
            close();
        else if (!m_queue.empty())
            startWrite();
        else
            onAllBuffersWriten();
    }

    std::string m_inbound;
    bool m_eof = false;
    bool m_pendingRead = false;
    bool m_scheduled = false;
    bool m_failThis = false;
    uint8_t* m_area = nullptr;
    uint32_t m_size = 0;
    // Counts over several serveRead() calls and starts at what takeReturnedData() gave, so those
    // bytes count towards the requested size.
    uint32_t m_filled = 0;
};

} // namespace TestSupport

#pragma once
// ASIO::IOStream: the byte stream under every protocol. It owns exactly one protocol, moves
// through the connection states, reads on request (with pushed-back data served first), takes
// ownership of buffers given to sendBuffer, reports errors to its protocol and closes.
// Owned through std::shared_ptr; every pending operation holds one.
// Thread: its event loop only; postClose() may be called from any thread.
#include "ASIO/Error.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Protocols {
class IProtocol;
}
namespace Utils {
class Buffer;
class IBuffer;
} // namespace Utils

namespace ASIO {

class IOStream : public std::enable_shared_from_this<IOStream> {
public:
    enum State : uint32_t { New = 0, Connecting = 1, Connected = 2, Flushing = 3, Closing = 4, Closed = 5 };
    // Operation codes of error reports; other codes are protocol-specific.
    enum Operation : uint32_t { READ = 1, WRITE = 2, RESOLVE = 3, CONNECT = 4 };
    enum ReadMode : uint32_t { ReadSome = 1, ReadExact = 2 };

    IOStream(const char* name, Protocols::IProtocol* protocol);
    IOStream(const IOStream&) = delete;
    IOStream& operator=(const IOStream&) = delete;
    virtual ~IOStream();

    // Events, normally raised by the stream implementation itself.
    virtual void onConnected();
    // Hands a read's bytes to the protocol; true asks to read again into data/size.
    virtual bool onDataReceived(uint8_t*& data, uint32_t& size);
    virtual void onAllBuffersWriten();
    virtual bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks);
    virtual void onClosed();

    virtual const char* ioOperationName(uint32_t op);
    virtual IOStream* lowestStream();
    virtual IOStream* topStream();
    virtual std::string localAddress() = 0;
    virtual std::string remoteAddress() = 0;
    virtual void setIOTimeOut(uint32_t seconds, uint32_t ticks) = 0;
    virtual uint32_t getIOTimeOutSec() = 0;
    virtual void setNoDelay(bool on) = 0;
    virtual int setSysSNDBuf(int size) = 0;
    virtual int getSysSNDBuf() = 0;
    virtual int setSysRCVBuf(int size) = 0;
    virtual int getSysRCVBuf() = 0;
    virtual bool isSendQueueEmpty() = 0;
    virtual uint32_t sendQueueCount() = 0;
    virtual uint32_t sendQueueSize() = 0;
    // Asks for the next bytes into data (at most / exactly size, by readMode).
    virtual void requestData(uint8_t* data, uint32_t size) = 0;
    // Pushes bytes back; they are served again before anything new.
    virtual void returnData(const uint8_t* data, uint32_t size);
    // The stream owns the buffer from now on.
    virtual void sendBuffer(Utils::IBuffer* buffer) = 0;
    virtual Utils::Buffer* newBuffer(uint32_t size, uint32_t flags);
    virtual void send(const void* data, uint32_t size, uint32_t flags);
    // Both hand the error to the protocol (or log it) and then close the stream.
    virtual void reportProtocolError(uint32_t op, const Error& error);
    virtual void reportIOError(uint32_t op, const Error& error);
    virtual void close();
    virtual boost::asio::io_context& ioContext() = 0;

    // Closes once everything queued has been written.
    void flushAndClose();
    // Closes on the stream's loop; closingNow makes the stream ignore I/O until then.
    void postClose(bool closingNow);
    // Copies up to size pushed-back bytes into dst; returns how many.
    uint32_t takeReturnedData(uint8_t* dst, uint32_t size);
    uint32_t returnedDataSize() const noexcept;
    // Exchanges the pushed-back bytes not yet taken with buf's contents (a protocol leaving the
    // stream hands over its unparsed bytes and takes what the stream held).
    void swapReturnedData(Utils::Buffer& buf);

    // Replies of console plug-ins: one StrBuffer per call (formatted: only when not empty).
    static void sendString(IOStream* stream, const std::string& text);
    static void sendFormat(IOStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

    Protocols::IProtocol* protocol() const noexcept { return m_protocol; }
    // Replaces the protocol (before connecting, or when a layer leaves the chain); the old one
    // is not released.
    void setProtocol(Protocols::IProtocol* protocol) noexcept { m_protocol = protocol; }
    uint32_t state() const noexcept { return m_state.load(); }
    const char* name() const noexcept { return m_name; }
    std::shared_ptr<IOStream> ptr() { return shared_from_this(); }

    const uint64_t serial;
    uint32_t readMode = ReadSome;
    // Bytes; 0 means no limit.
    uint32_t sendQueueLimit = 0;

    // Source of the serial numbers.
    static inline std::atomic<uint64_t> serialCounter{0};

protected:
    void setState(uint32_t s) noexcept { m_state.store(s); }
    // Releases the protocol (destructor path of streams and transports).
    void releaseProtocol();

    const char* m_name;
    Protocols::IProtocol* m_protocol;
    std::atomic<uint32_t> m_state{New};
    Utils::Buffer* m_returned = nullptr;
    uint32_t m_returnedOffset = 0;
};

using IOStreamPtr = std::shared_ptr<IOStream>;

} // namespace ASIO

#pragma once
// Protocols::IProtocol: what speaks over an ASIO::IOStream. The stream calls it on connect, data,
// empty send queue, I/O-timer ticks, errors and close; the protocol asks for the next bytes and
// sends buffers. The stream owns its protocol and calls release() from its destructor.
// Thread: the loop of its stream.
#include "ASIO/Error.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>

namespace ASIO {
class IOStream;
}

namespace Protocols {

class IProtocol {
public:
    // Offered every I/O error before the default handling.
    class ErrorListener {
    public:
        virtual ~ErrorListener() = default;
        // True: the error is handled.
        virtual bool offer(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) = 0;
        virtual void release() { delete this; }
    };

    IProtocol() = default;
    IProtocol(const IProtocol&) = delete;
    IProtocol& operator=(const IProtocol&) = delete;
    virtual ~IProtocol();

    // Name of a protocol-specific operation code, or null.
    virtual const char* operationName(uint32_t op);
    virtual ASIO::IOStream* topStream(ASIO::IOStream* stream);
    // True makes the stream clear both idle counters.
    virtual bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks);
    // Remembers the stream.
    virtual void onConnected(ASIO::IOStream* stream);
    // data/size describe the bytes just read; set them to the next area and return true to read on.
    virtual bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) = 0;
    virtual void onAllDataSent(ASIO::IOStream* stream);
    // Reports a protocol error on the remembered stream, which then closes.
    virtual void fail(uint32_t op, const ASIO::Error& error);
    virtual void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error);
    virtual void onDisconnected(ASIO::IOStream* stream);
    // Forgets the stream (a layer leaving it to another protocol).
    virtual void detach(ASIO::IOStream* stream);
    // Deletes the protocol; reference-counted protocols drop a reference instead.
    virtual void release(ASIO::IOStream* stream);
    // Closes the given stream at once, on its loop.
    virtual void close(ASIO::IOStream* stream);

    // fail(READ, Error(text)).
    void failf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Posts release(nullptr) to the context: lets a protocol go from inside its own callbacks.
    static void postRelease(IProtocol* protocol, boost::asio::io_context& context);

    ASIO::IOStream* stream() const noexcept { return m_stream; }
    // Owned; null unless installed.
    ErrorListener* errorListener = nullptr;

protected:
    ASIO::IOStream* m_stream = nullptr;
};

} // namespace Protocols
